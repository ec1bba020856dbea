// Small records of the movement slice of the store.

// A person named in a card or banner (following, a lead request, a wave).
export type PersonRef = { readonly id: number; readonly name: string };

// The interactive object next to the member.
export type NearbyObject = {
  readonly index: number;
  readonly kind: string;
  readonly label: string;
  readonly x: number;
  readonly y: number;
};

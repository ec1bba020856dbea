// Someone knocking on the member's locked room.
export type Knock = { readonly id: number; readonly name: string; readonly area: string };

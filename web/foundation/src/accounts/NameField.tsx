// The display-name input of the entry screen, the sign-up step and the profile.
// Longest display name, in characters.
export const NAME_MAX = 24;

export interface NameFieldProps {
  readonly label: string;
  readonly value: string;
  readonly onChange: (value: string) => void;
  readonly busy: boolean;
  readonly required?: boolean;
  readonly autoComplete?: 'nickname' | 'name';
}

export function NameField({ label, value, onChange, busy, required = true, autoComplete = 'nickname' }: NameFieldProps) {
  return (
    <label className="field">
      <span>{label}</span>
      <input
        type="text"
        autoComplete={autoComplete}
        maxLength={NAME_MAX}
        required={required}
        value={value}
        disabled={busy}
        onChange={(event) => {
          onChange(event.target.value);
        }}
      />
    </label>
  );
}

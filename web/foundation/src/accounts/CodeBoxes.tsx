// Six boxes for the e-mailed code. Typing moves on, Backspace in an empty box
// moves back, and six digits pasted or autofilled into any box fill them all.
import { useRef, type ClipboardEvent, type KeyboardEvent } from 'react';
import { translate } from '../i18n/locale';

export const CODE_LENGTH = 6;

export type CodeDigits = readonly string[];

export const EMPTY_CODE: CodeDigits = Array.from({ length: CODE_LENGTH }, () => '');

export function codeText(digits: CodeDigits): string {
  return digits.join('');
}

export function isComplete(digits: CodeDigits): boolean {
  return digits.length === CODE_LENGTH && digits.every((digit) => /^[0-9]$/u.test(digit));
}

// What the boxes hold after `text` arrived in box `index`: six digits (or
// more) anywhere fill every box; fewer are laid out from that box on.
// Returns the new digits and the box to focus next.
export function placeDigits(digits: CodeDigits, index: number, text: string): { digits: CodeDigits; focus: number } {
  const incoming = text.replace(/[^0-9]/gu, '');
  if (incoming.length >= CODE_LENGTH) return { digits: Array.from(incoming.slice(0, CODE_LENGTH)), focus: CODE_LENGTH - 1 };
  const next = [...digits];
  if (incoming === '') {
    next[index] = '';
    return { digits: next, focus: index };
  }
  let at = index;
  for (const digit of incoming) {
    if (at >= CODE_LENGTH) break;
    next[at] = digit;
    at += 1;
  }
  return { digits: next, focus: Math.min(at, CODE_LENGTH - 1) };
}

export interface CodeBoxesProps {
  readonly digits: CodeDigits;
  readonly onChange: (digits: CodeDigits) => void;
  readonly disabled?: boolean;
  readonly describedBy?: string;
}

export function CodeBoxes({ digits, onChange, disabled = false, describedBy }: CodeBoxesProps) {
  const boxes = useRef<(HTMLInputElement | null)[]>([]);
  const focusBox = (index: number) => {
    const box = boxes.current[index];
    box?.focus();
    box?.select();
  };

  const receive = (index: number, text: string) => {
    const placed = placeDigits(digits, index, text);
    onChange(placed.digits);
    if (text.replace(/[^0-9]/gu, '') !== '') focusBox(placed.focus);
  };

  const onKeyDown = (index: number, event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Backspace' && digits[index] === '' && index > 0) {
      event.preventDefault();
      const next = [...digits];
      next[index - 1] = '';
      onChange(next);
      focusBox(index - 1);
    } else if (event.key === 'ArrowLeft' && index > 0) {
      event.preventDefault();
      focusBox(index - 1);
    } else if (event.key === 'ArrowRight' && index < CODE_LENGTH - 1) {
      event.preventDefault();
      focusBox(index + 1);
    }
  };

  const onPaste = (index: number, event: ClipboardEvent<HTMLInputElement>) => {
    event.preventDefault();
    receive(index, event.clipboardData.getData('text'));
  };

  return (
    <div className="code-boxes" role="group" aria-label={translate('auth.code.label')} aria-describedby={describedBy}>
      {digits.map((digit, index) => (
        <input
          // The boxes are fixed: their position is their identity.
          key={index}
          ref={(element) => {
            boxes.current[index] = element;
          }}
          className="code-box"
          type="text"
          inputMode="numeric"
          pattern="[0-9]*"
          // Autofill of one-time codes targets the first box; the whole code
          // arrives there and is spread over the boxes.
          autoComplete={index === 0 ? 'one-time-code' : 'off'}
          aria-label={translate('auth.code.digit', { n: index + 1 })}
          value={digit}
          disabled={disabled}
          onFocus={(event) => {
            event.target.select();
          }}
          onChange={(event) => {
            const value = event.target.value;
            // Typing over a selected digit gives one character; typing next
            // to it gives two, of which the new one is the one that differs.
            const typed = value.length === 2 && digit !== '' ? (value.startsWith(digit) ? value.slice(1) : value.slice(0, 1)) : value;
            receive(index, typed);
          }}
          onKeyDown={(event) => {
            onKeyDown(index, event);
          }}
          onPaste={(event) => {
            onPaste(index, event);
          }}
        />
      ))}
    </div>
  );
}

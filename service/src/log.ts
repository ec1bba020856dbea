// The service's standard-output log: one line per served request, plus the
// few other lines (start-up, dev reports) that tests read.

export type LogSink = (line: string) => void;

export const stdoutSink: LogSink = (line) => {
  process.stdout.write(`${line}\n`);
};

// A request path is client input: control characters are escaped so that a
// request can never forge or split log lines.
export function printable(text: string): string {
  // eslint-disable-next-line no-control-regex
  return text.replace(/[\u0000-\u001f\u007f-\u009f\s]/gu, (ch) => `\\x${ch.charCodeAt(0).toString(16).padStart(2, '0')}`);
}

/** Logged for a request whose client went away before it was answered. */
export const CLIENT_GONE = 499;

export function requestLine(method: string, path: string, status: number): string {
  return `${printable(method)} ${printable(path)} ${status}`;
}

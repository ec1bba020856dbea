// Where e-mail goes. The local service has no mail transport: in development
// mode letters land in a mailbox the developer reads (a log line and
// GET /dev/mail); otherwise sending fails and the page says so.
import { printable, type LogSink } from '../log';

export interface Letter {
  readonly to: string;
  readonly subject: string;
  readonly text: string;
  readonly code?: string;
  readonly at: number;
}

export interface Mailbox {
  // False when the letter could not be sent.
  send(letter: Letter): boolean;
  letters(): readonly Letter[];
}

export const MAILBOX_SIZE = 200;

export class DevMailbox implements Mailbox {
  private readonly kept: Letter[] = [];

  constructor(private readonly log: LogSink) {}

  send(letter: Letter): boolean {
    this.kept.push(letter);
    if (this.kept.length > MAILBOX_SIZE) this.kept.shift();
    const code = letter.code === undefined ? '' : ` code ${letter.code}`;
    this.log(`dev-mail to ${printable(letter.to)}${code}: ${letter.subject}`);
    return true;
  }

  // Newest first.
  letters(): readonly Letter[] {
    return [...this.kept].reverse();
  }
}

export const noMailbox: Mailbox = {
  send: () => false,
  letters: () => [],
};

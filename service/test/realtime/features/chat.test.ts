// Office chat over the socket.
import { describe, expect, it } from 'vitest';
import { socketTests, TestSocket } from '../../testing/realtimeSocket';

const { sockets, start, enter } = socketTests();

describe('office chat', () => {
  it('is stored, sent to everybody with its id, and comes back in the next greeting', async () => {
    const { port } = await start();
    const ann = await enter(port, 'Ann');
    const bob = await enter(port, 'Bob');
    // Refused: empty, too long, control characters, conversation scope
    // without a conversation.
    for (const text of ['   ', 'x'.repeat(501), 'bell\u0007']) ann.socket.send({ t: 'chat', sc: 'o', text });
    ann.socket.send({ t: 'chat', sc: 'g', text: 'nobody hears this' });
    ann.socket.send({ t: 'chat', sc: 'o', text: 'Hello team\nsecond line', mentions: [bob.id, bob.id, 999] });
    const got = await bob.socket.next('c');
    expect(got).toMatchObject({ sc: 'o', f: ann.id, x: 'Hello team\nsecond line', mentions: [bob.id] });
    expect(typeof got.id).toBe('number');
    expect((await ann.socket.next('c')).id).toBe(got.id);
    bob.socket.send({ t: 'chat', sc: 'o', text: 'Hi!', reply: got.id });
    const reply = await ann.socket.next('c', (m) => m.x === 'Hi!');
    expect(reply).toMatchObject({ reply: got.id, replyAuthor: ann.id });
    await bob.socket.next('c', (m) => m.x === 'Hi!');
    expect(bob.socket.all('c')).toHaveLength(2);

    bob.socket.close();
    await bob.socket.closed;
    const again = await TestSocket.open(port, bob.client.cookie);
    sockets.push(again);
    const hello = await again.next('hello');
    expect(hello.chat).toEqual([
      { id: got.id, sc: 'o', f: ann.id, n: 'Ann', x: 'Hello team\nsecond line', ts: got.ts, mentions: [bob.id] },
      { id: reply.id, sc: 'o', f: bob.id, n: 'Bob', x: 'Hi!', ts: reply.ts, reply: got.id, replyAuthor: ann.id },
    ]);
  });
});

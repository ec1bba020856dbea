// The office socket (/ws): every message of both directions, assembled
// from the features' tag tables.
import { tagged, type Infer } from './decode';
import { activitiesServerDecoders } from './activities';
import { boardsClientDecoders, boardsServerDecoders } from './boards';
import { chatClientDecoders, chatServerDecoders } from './chat';
import { conversationsClientDecoders, conversationsServerDecoders } from './conversations';
import { doorsServerDecoders } from './doors';
import { movementClientDecoders, movementServerDecoders } from './movement';
import { peopleClientDecoders, peopleServerDecoders } from './people';
import { roomsClientDecoders, roomsServerDecoders } from './rooms';
import { visitClientDecoders, visitServerDecoders } from './visit';

export const clientDecoders = {
  ...visitClientDecoders,
  ...movementClientDecoders,
  ...peopleClientDecoders,
  ...roomsClientDecoders,
  ...chatClientDecoders,
  ...conversationsClientDecoders,
  ...boardsClientDecoders,
};

/** A message the page sends; an unknown tag refuses like any malformed one. */
export const clientMessage = tagged(clientDecoders);
export type ClientMessage = Infer<typeof clientMessage>;
export type ClientTag = ClientMessage['t'];
export type ClientMessageOf<T extends ClientTag> = Extract<ClientMessage, { t: T }>;

export const serverDecoders = {
  ...visitServerDecoders,
  ...movementServerDecoders,
  ...peopleServerDecoders,
  ...roomsServerDecoders,
  ...doorsServerDecoders,
  ...chatServerDecoders,
  ...conversationsServerDecoders,
  ...boardsServerDecoders,
  ...activitiesServerDecoders,
};

/** A message the service sends. */
export const serverMessage = tagged(serverDecoders);
export type ServerMessage = Infer<typeof serverMessage>;
export type ServerTag = ServerMessage['t'];
export type ServerMessageOf<T extends ServerTag> = Extract<ServerMessage, { t: T }>;

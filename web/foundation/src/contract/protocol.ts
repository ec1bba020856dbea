// Messages of the office socket (/ws), both directions, shared by the page
// and the local service. Types only: both sides import this module, so it
// must not carry runtime code (the flags-byte helpers live in @zarn/world).
//
// Envelope: one JSON object per text frame; `t` is the tag. Positions named
// `x`, `y` in movement messages (`w`, `a`, `self`, `loc`, `hf`, hello `cfg`)
// are world pixels (16 per cell); `go` and `use` sent by the page carry
// cells. Person ids are positive integers, 0 meaning nobody. An area index
// is a position in the map's `areas` list.
import type { MapRecord } from '../../../world/src/map/types';
import type { AvatarRecord, Role } from './api';

export type { AvatarRecord, Role };

/** 0 down, 1 left, 2 right, 3 up. */
export type Facing = 0 | 1 | 2 | 3;
export type Step = -1 | 0 | 1;
/** A status a person can choose. */
export type Status = 'available' | 'busy' | 'away' | 'invisible';
/** A status as others see it in person records. */
export type PersonStatus = Status | 'offline';
/** 1 wave, 2 heart, 3 celebrate, 4 thumbs up, 5 laugh, 6 applaud, 7 one hundred, 8 dance. */
export type EmoteNumber = 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8;

// ---------------------------------------------------------------------------
// Shared records

/** Entries of hello `roster` and of `p.a`. */
export interface PersonRecord {
  id: number;
  /** Display name. */
  n: string;
  s: PersonStatus;
  av?: AvatarRecord;
  r?: Role;
  /** 1 while the hand is raised. */
  h?: number;
  /** Status note, at most 60 characters. */
  m?: string;
  /** Foreground desktop activity id, only while online. */
  app?: string;
  /** Game-table bots only: the game id. */
  g?: string;
  /** Game-table bots only: a game is in progress. */
  gb?: boolean;
}

/** "o" office, "g" the current conversation, "d" direct. */
export type ChatScope = 'o' | 'g' | 'd';

/** A chat message as received (`c`, hello `chat`). */
export interface ChatRecord {
  /** Service id; absent for messages that were not saved. */
  id?: number;
  sc: ChatScope;
  /** Sender id. */
  f: number;
  /** Recipient id, direct messages only. */
  to?: number;
  /** Text. */
  x: string;
  /** Epoch seconds or milliseconds (values below 1e12 are seconds). */
  ts: number;
  /** Sender name, history only. */
  n?: string;
  mentions?: number[];
  /** Id of the message replied to. */
  reply?: number;
  /** Author of the message replied to. */
  replyAuthor?: number;
}

/** A direct message inside `dm`. */
export interface DirectMessageRecord {
  id: number;
  f: number;
  to: number;
  x: string;
  ts: number;
  read?: boolean;
  mentions?: number[];
  reply?: number;
  replyAuthor?: number;
}

/** [id, x px, y px, flags]: flags bits 0-1 facing, 2-3 dx+1, 4-5 dy+1, 6 running. */
export type WorldMove = [id: number, x: number, y: number, bits: number];

export interface NearbySettings {
  mode: 'none' | 'all' | 'team';
  listen: boolean;
  share: boolean;
  /** Page hidden or desktop window in the background. */
  background: boolean;
}

/** A stroke of an in-world whiteboard. */
export interface BoardStroke {
  /** Owner (person id). */
  o: number;
  /** Stroke id, unique per owner. */
  i: number;
  /** Kind of stroke. */
  k: string;
  /** Colour. */
  c: string;
  /** Line width. */
  w: number;
  /** Points, flat x, y pairs. */
  p: number[];
  /** Text of a text stroke. */
  tx?: string;
}

// ---------------------------------------------------------------------------
// Page to service

export interface PingMessage {
  t: 'ping';
  /** Monotonic milliseconds, echoed by `pong`. */
  c: number;
}

export interface InMessage {
  t: 'in';
  /** Input sequence number. */
  s: number;
  x: Step;
  y: Step;
  /** Running; omitted otherwise. */
  b?: true;
}

export interface GoToTileMessage {
  t: 'go';
  /** Cells. */
  x: number;
  y: number;
}

export interface GoToPersonMessage {
  t: 'go';
  id: number;
}

export type GoMessage = GoToTileMessage | GoToPersonMessage;

export interface SyncMessage {
  t: 'sync';
}

export interface UseMessage {
  t: 'use';
  /** Cell of the note, embed, image or whiteboard prop. */
  x: number;
  y: number;
}

export interface ViewMessage {
  t: 'view';
  /** Interest radius in 128-pixel cells, 1 to 8. */
  n: number;
}

export interface EmoMessage {
  t: 'emo';
  n: number;
}

export interface HandMessage {
  t: 'hand';
  b: boolean;
}

export interface FollowMessage {
  t: 'fol';
  /** 0 stops following. */
  id: number;
}

export interface LeadMessage {
  t: 'lead';
  id: number;
}

export interface WaveMessage {
  t: 'wave';
  id: number;
}

export interface LocateMessage {
  t: 'loc';
  id: number;
}

export interface LockMessage {
  t: 'lock';
  /** true locks, false unlocks the room one stands in. */
  b: boolean;
}

export interface KnockMessage {
  t: 'knock';
  /** Area index of the locked room. */
  n: number;
}

export interface KnockAnswerMessage {
  t: 'kans';
  /** The knocker. */
  id: number;
  /** Let in. */
  b: boolean;
}

export interface ChatMessage {
  t: 'chat';
  sc: 'o' | 'g';
  text: string;
  mentions?: number[];
  /** Id of the message replied to. */
  reply?: number;
}

export interface StatusMessage {
  t: 'st';
  v: Status;
}

export interface ConsentMessage {
  t: 'consent';
  b: boolean;
}

export interface NoteMessage {
  t: 'note';
  /** Empty clears the note. */
  text: string;
}

export interface NearbyMessage {
  t: 'nearby';
  nearby: NearbySettings;
}

export interface ActivityMessage {
  t: 'activity';
  /** Activity id, or empty for none. */
  v: string;
}

export interface DeskCheckRequest {
  t: 'desk_check';
  /** Request counter, echoed. */
  id: number;
}

export interface TokenRequest {
  t: 'tok';
}

export interface HomeRequest {
  t: 'home';
}

export interface BoardCloseMessage {
  t: 'wb';
  bk: string;
  op: 'close';
}

export interface ReadyMessage {
  t: 'ready';
}

export interface ByeMessage {
  t: 'bye';
}

export type ClientMessage =
  | PingMessage
  | InMessage
  | GoMessage
  | SyncMessage
  | UseMessage
  | ViewMessage
  | EmoMessage
  | HandMessage
  | FollowMessage
  | LeadMessage
  | WaveMessage
  | LocateMessage
  | LockMessage
  | KnockMessage
  | KnockAnswerMessage
  | ChatMessage
  | StatusMessage
  | ConsentMessage
  | NoteMessage
  | NearbyMessage
  | ActivityMessage
  | DeskCheckRequest
  | TokenRequest
  | HomeRequest
  | BoardCloseMessage
  | ReadyMessage
  | ByeMessage;

export type ClientTag = ClientMessage['t'];
export type ClientMessageOf<T extends ClientTag> = Extract<ClientMessage, { t: T }>;

// ---------------------------------------------------------------------------
// Service to page

export interface PongMessage {
  t: 'pong';
  /** The `c` of the ping answered. */
  c: number;
}

export interface HelloConfig {
  /** Own position, pixels. */
  x: number;
  y: number;
  /** Walking speed, pixels per second. */
  speed: number;
  /** Run factor; 2 when absent. */
  run?: number;
  /** Calls are available. */
  media?: boolean;
  spatial?: boolean;
  cowork?: boolean;
  /** The current conversation is a meeting. */
  meeting?: boolean;
  /** Area indices of locked rooms. */
  lk?: number[];
  /** Area indices this person may not enter. */
  deny?: number[];
  collections?: boolean;
  collectionsSandbox?: boolean;
}

export interface HelloMessage {
  t: 'hello';
  you: number;
  role: Role;
  status: Status;
  /** Office name. */
  office: string;
  map: MapRecord;
  roster: PersonRecord[];
  /** Office chat history, oldest first. */
  chat: ChatRecord[];
  cfg: HelloConfig;
}

export interface MapMessage {
  t: 'map';
  map: MapRecord;
  deny?: number[];
  cowork?: boolean;
  /** Remove all other avatars. */
  rs?: boolean;
  /** Optional teleport, pixels. */
  x?: number;
  y?: number;
}

export interface WorldMessage {
  t: 'w';
  /** Moved people. */
  m?: WorldMove[];
  /** Ids that left view. */
  l?: number[];
}

export interface AckMessage {
  t: 'a';
  s: number;
  x: number;
  y: number;
}

export interface SelfMessage {
  t: 'self';
  x: number;
  y: number;
  dx?: Step;
  dy?: Step;
  /** Facing. */
  d?: Facing;
  /** Guided run. */
  r?: boolean;
  /** Teleport. */
  tp?: boolean;
}

export interface GoReply {
  t: 'go';
  ok: boolean;
}

export interface FollowReply {
  t: 'fol';
  /** 0 when not following. */
  id: number;
  n?: string;
}

export interface LeadRequest {
  t: 'lreq';
  from: number;
  n: string;
}

export interface LocateReply {
  t: 'loc';
  ok: boolean;
  x?: number;
  y?: number;
  /** Toast text. */
  a?: string;
}

export interface EmoteMessage {
  t: 'e';
  id: number;
  v: number;
}

export interface HighFiveParticipant {
  id: number;
  /** Start, pixels. */
  x: number;
  y: number;
  /** Meeting point, pixels. */
  tx: number;
  ty: number;
  dir: Facing;
  /** Collection outfit id. */
  co?: string;
}

export interface HighFiveMessage {
  t: 'hf';
  a: HighFiveParticipant;
  b: HighFiveParticipant;
  /** Burst point, pixels. */
  fx: number;
  fy: number;
}

export interface HighFiveCancel {
  t: 'hfc';
  a: number;
}

export interface PeopleMessage {
  t: 'p';
  /** Added or changed. */
  a?: PersonRecord[];
  /** Removed ids. */
  d?: number[];
}

export interface AreaCountsMessage {
  t: 'ac';
  /** People per area index. */
  c: number[];
}

export interface DenyMessage {
  t: 'deny';
  d?: number[];
  lk?: number[];
}

export interface KnockNotice {
  t: 'knk';
  /** The knocker. */
  id: number;
  n: string;
  /** Area name. */
  a: string;
  /** Someone answered; close the dialog. */
  done?: boolean;
}

export type KnockState = 'ok' | 'no' | 'empty' | 'wait';

export interface KnockResult {
  t: 'knr';
  st: KnockState;
  /** Area name. */
  a: string;
}

export interface ObjectMessage {
  t: 'obj';
  /** "note", "image", "embed", ... */
  k: string;
  l: string;
  /** Note text or https address. */
  d: string;
}

export interface GateMessage {
  t: 'gate';
  /** Index of the door prop stepped on. */
  i: number;
}

export interface HomeReply {
  t: 'home';
  k: 'desk' | 'office' | 'spawn';
}

export interface OfficeMessage {
  t: 'office';
  n: string;
}

export interface ConversationJoin {
  t: 'conv';
  op: 'join';
  /** "r" room conversation, otherwise proximity. */
  k: string;
  area?: string;
  meeting?: boolean;
  name: string;
  m: number[];
  room: string;
  tok?: string;
  url?: string;
}

export interface ConversationMembers {
  t: 'conv';
  op: 'm';
  m: number[];
}

export interface ConversationLeave {
  t: 'conv';
  op: 'leave';
}

export type ConversationMessage = ConversationJoin | ConversationMembers | ConversationLeave;

export interface SpotOff {
  t: 'spot';
  op: 'off';
}

export interface SpotOn {
  t: 'spot';
  op?: undefined;
  /** Speaker. */
  sid: number;
  n: string;
  me: boolean;
  /** Floor-wide. */
  fl: boolean;
  tok?: string;
  url?: string;
  room?: string;
}

export type SpotMessage = SpotOff | SpotOn;

export interface NearMessage {
  t: 'near';
  op: 'listen' | 'publish' | 'notice' | 'stop';
  room?: string;
  url?: string;
  token?: string;
  members?: number[];
}

export interface CoworkMessage {
  t: 'cowork';
  cowork: boolean;
}

export interface ChatEntry extends ChatRecord {
  t: 'c';
}

export interface DirectMessage {
  t: 'dm';
  m: DirectMessageRecord;
  /** Sender name. */
  n: string;
}

export interface DirectReadMessage {
  t: 'dmread';
  /** Peer. */
  id: number;
}

export interface DirectHiddenMessage {
  t: 'dm_hidden';
  peer: number;
  through: number;
}

export interface FriendMessage {
  t: 'friend';
  state: 'in' | 'yes';
  n: string;
}

export interface ChatPreferencesMessage {
  t: 'chatPreferences';
}

export interface WaveNotice {
  t: 'wv';
  from: number;
  n: string;
}

export type WaveState = 'ok' | 'busy' | 'away' | 'offline';

export interface WaveResult {
  t: 'wvr';
  id: number;
  st: WaveState;
}

export interface AnnouncementMessage {
  t: 'ann';
  n: string;
  x: string;
}

export interface BoardState {
  t: 'wb';
  op: 'state';
  bk: string;
  w: number;
  h: number;
  s: BoardStroke[];
}

export interface BoardDraw extends BoardStroke {
  t: 'wb';
  op: 'draw';
  bk: string;
}

export interface BoardDelete {
  t: 'wb';
  op: 'del';
  bk: string;
  o: number;
  i: number;
}

export interface BoardClear {
  t: 'wb';
  op: 'clear';
  bk: string;
}

export interface BoardClosed {
  t: 'wb';
  op: 'closed';
}

export type BoardMessage = BoardState | BoardDraw | BoardDelete | BoardClear | BoardClosed;

export interface GameTableMessage {
  t: 'gt';
  /** Bot person id. */
  id: number;
}

export interface GamesMessage {
  t: 'games';
}

export interface TogetherMessage {
  t: 'tg';
  /** Change kind, e.g. "music-library". */
  k: string;
}

export interface EventReminder {
  t: 'evt';
  id: number;
  /** Epoch seconds. */
  at: number;
  title: string;
}

export interface RecordingMessage {
  t: 'recording';
}

export interface ProviderChangedMessage {
  t: 'provider_changed';
}

export interface ExperienceMessage {
  t: 'experience';
}

export interface DeskCheckReply {
  t: 'desk_check';
  id: number;
  /** The own avatar is at its desk. */
  at: boolean;
}

export type ServerMessage =
  | PongMessage
  | HelloMessage
  | MapMessage
  | WorldMessage
  | AckMessage
  | SelfMessage
  | GoReply
  | FollowReply
  | LeadRequest
  | LocateReply
  | EmoteMessage
  | HighFiveMessage
  | HighFiveCancel
  | PeopleMessage
  | AreaCountsMessage
  | DenyMessage
  | KnockNotice
  | KnockResult
  | ObjectMessage
  | GateMessage
  | HomeReply
  | OfficeMessage
  | ConversationMessage
  | SpotMessage
  | NearMessage
  | CoworkMessage
  | ChatEntry
  | DirectMessage
  | DirectReadMessage
  | DirectHiddenMessage
  | FriendMessage
  | ChatPreferencesMessage
  | WaveNotice
  | WaveResult
  | AnnouncementMessage
  | BoardMessage
  | GameTableMessage
  | GamesMessage
  | TogetherMessage
  | EventReminder
  | RecordingMessage
  | ProviderChangedMessage
  | ExperienceMessage
  | DeskCheckReply;

export type ServerTag = ServerMessage['t'];
export type ServerMessageOf<T extends ServerTag> = Extract<ServerMessage, { t: T }>;

// ---------------------------------------------------------------------------
// Socket close codes and reasons the page relies on

/** The account opened this office in another tab or window. */
export type ReplacedCloseCode = 4001;
/** Removed from the space; reason "guest pass expired" for an expired guest pass. */
export type EvictedCloseCode = 4003;

// ---------------------------------------------------------------------------
// POST /api/diagnostics

export interface DiagnosticsRecord {
  event: string;
  /** Epoch ms. */
  at: number;
  seq: number;
  /** Numeric fields only. */
  data: Record<string, number>;
}

export interface DiagnosticsBatch {
  /** 24 lowercase hex digits. */
  id: string;
  /** Main script file name ("index-<hash>.js") or "dev". */
  build: string;
  events: DiagnosticsRecord[];
}

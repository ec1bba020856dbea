// The contract between the page and the service: the office socket's
// messages and the REST bodies, one file per feature, each message written
// once as a decoder that both sides check with and take their types from.
export * from './decode';
export * from './fields';
export * from './rest';
export * from './map';
export * from './visit';
export * from './movement';
export * from './people';
export * from './rooms';
export * from './doors';
export * from './chat';
export * from './conversations';
export * from './boards';
export * from './activities';
export * from './socket';
export * from './accounts';
export * from './spaces';
export * from './invites';
export * from './providers';
export * from './diagnostics';
export * from './util/plainObject';
export * from './util/tokenBucket';
export * from './util/text';

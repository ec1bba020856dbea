// The office world model and movement, shared by the page and the local
// service. Free of the DOM and of the renderer; the DOM bindings live in
// input/bindKeys and input/touchPad.
export * from './map/types';
export * from './map/tables';
export * from './map/props';
export * from './map/grid';
export * from './map/areas';
export * from './map/doors';
export * from './map/storeys';
export * from './map/edit';
export * from './map/world';
export * from './map/access';
export * from './movement/collision';
export * from './movement/localMover';
export * from './movement/entity';
export * from './movement/seats';
export * from './movement/sitting';
export * from './movement/animation';
export * from './movement/emotes';
export * from './movement/highFive';
export * from './movement/storeyTrip';
export * from './movement/interest';
export * from './movement/hearing';
export * from './movement/picking';
export * from './protocol/messages';
export * from './input/keys';
export * from './input/pointer';
export * from './world/hooks';
export * from './world/officeWorld';
export type { Translate } from './translate';
export * from './catalogue';

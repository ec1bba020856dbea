// The page's doors, bound to its store and router.
import { currentSlug, loadSpaces, switchSpace } from '../router';
import { appStore } from '../store';
import { onGate as onGateWith, passGate as passGateWith, type DoorDeps, type GateAnswer } from './gate';

export const pageDoors: DoorDeps = { store: appStore, routing: { switchSpace, loadSpaces }, currentSlug };

// Called by the office session on the realtime message "gate" {i}.
export function onGate(i: number): Promise<void> {
  return onGateWith(pageDoors, i);
}

export function passGate(answer: GateAnswer): Promise<void> {
  return passGateWith(pageDoors, answer);
}

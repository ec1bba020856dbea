// State a feature keeps for itself about an office or a person: made on
// first use, dropped with the office or the person (a new socket of the
// same person keeps it, as the person object stays).
import type { Hub } from './feature';
import type { Person } from './person';

export function perHub<T>(make: (hub: Hub) => T): (hub: Hub) => T {
  const states = new WeakMap<Hub, T>();
  return (hub) => {
    let state = states.get(hub);
    if (state === undefined) {
      state = make(hub);
      states.set(hub, state);
    }
    return state;
  };
}

export function perPerson<T>(make: (hub: Hub, person: Person) => T): (hub: Hub, person: Person) => T {
  const states = new WeakMap<Person, T>();
  return (hub, person) => {
    let state = states.get(person);
    if (state === undefined) {
      state = make(hub, person);
      states.set(person, state);
    }
    return state;
  };
}

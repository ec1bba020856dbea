// Where a person's head, torso, arms and legs are in one frame of one action
// and facing. Every picture of a character (constructor parts, outfits,
// costumes) is drawn from these skeletons, so all layers move together.
//
// Frame: 96 x 96 pixels, feet on the ground point (48, 90); two pixels per
// world pixel, like the furniture sheets. Facings: front, left, right, back.

export const FRAME = [96, 96];
export const GROUND = [48, 90];
export const FACINGS = ['front', 'left', 'right', 'back'];

const action = (name, frames, fps, loop = true) => ({ name, frames, fps, loop });

// The actions of constructor looks and the supplied outfits.
export const PERSON_ACTIONS = [
  action('idle', 4, 5),
  action('walk', 8, 10),
  action('run', 8, 14),
  action('sit', 4, 4),
  action('work', 4, 6),
  action('wave', 6, 8, false),
  action('dance', 8, 10),
  action('raise_hand', 4, 6),
];

// The actions of collection outfits.
export const COSTUME_ACTIONS = [
  action('idle', 4, 5),
  action('walk', 8, 10),
  action('run', 8, 14),
  action('sit', 4, 4),
  action('afk', 4, 3),
  action('special', 8, 10, false),
  action('away', 4, 2),
  action('sleep', 4, 3),
  action('greet', 6, 8, false),
  action('dance', 8, 10),
  action('wave', 6, 8, false),
  action('highfive', 4, 8, false),
];

const CX = 48;
const HIP_Y = 76;
const ANKLE_Y = 86;
const SHOULDER_Y = 63.5;
const ARM = 11.5;

function armFrom(shoulder, angle, bend, dir, z) {
  // angle: radians forward from hanging straight down; bend: elbow bend.
  const half = ARM / 2;
  const elbow = [shoulder[0] + Math.sin(angle) * half * dir, shoulder[1] + Math.cos(angle) * half];
  const a2 = angle + bend;
  const hand = [elbow[0] + Math.sin(a2) * half * dir, elbow[1] + Math.cos(a2) * half];
  return { shoulder, elbow, hand, z };
}

function legFrom(hip, angle, lift, dir, z, length = ANKLE_Y - HIP_Y) {
  const ankle = [hip[0] + Math.sin(angle) * length * dir, hip[1] + Math.cos(angle) * length - lift];
  const knee = [(hip[0] + ankle[0]) / 2 + (lift > 0 ? dir * lift * 0.6 : 0), (hip[1] + ankle[1]) / 2];
  return { hip, knee, ankle, z };
}

// One skeleton. `name` is an action of either list, `f` the frame index.
export function pose(name, f, facing, frames = 8) {
  const d = facing === 'left' ? -1 : facing === 'right' ? 1 : 0;
  const side = d !== 0;
  const phase = (f / frames) * Math.PI * 2;
  let bob = 0;
  let sway = 0;
  let headDrop = 0;
  let seated = false;
  let eyesClosed = false;
  let lookDown = false;
  let prop = null;
  // Per arm and leg: swing angle, elbow bend, foot lift. Index 0 is the
  // screen-left limb in front and back views and the far limb in side views.
  let arms = [
    [0.05, 0.1],
    [0.05, 0.1],
  ];
  let legs = [
    [0, 0],
    [0, 0],
  ];
  let raised = null; // arm index held up: { index, hand: [dx, dy] relative to the shoulder }

  switch (name) {
    case 'walk':
    case 'run': {
      const run = name === 'run';
      const s = Math.sin(phase);
      const amp = run ? 0.68 : 0.48;
      bob = Math.abs(Math.cos(phase)) > 0.7 ? 0 : -1;
      if (run) bob = Math.abs(Math.cos(phase)) > 0.7 ? 0 : -2;
      const lift = (v) => Math.max(0, v) * (run ? 3 : 2);
      legs = [
        [s * amp, lift(Math.cos(phase))],
        [-s * amp, lift(-Math.cos(phase))],
      ];
      const bend = run ? 1.1 : 0.25;
      arms = [
        [-s * amp * 1.1, bend],
        [s * amp * 1.1, bend],
      ];
      break;
    }
    case 'idle':
      bob = f % 4 === 2 ? 1 : 0;
      break;
    case 'sit':
    case 'work':
      seated = true;
      bob = name === 'sit' && f % 4 === 2 ? 1 : 0;
      arms =
        name === 'work'
          ? [
              [0.9, 0.5 + (f % 2) * 0.15],
              [0.9, 0.5 + ((f + 1) % 2) * 0.15],
            ]
          : [
              [0.35, 0.5],
              [0.35, 0.5],
            ];
      lookDown = name === 'work';
      break;
    case 'wave': {
      const wob = [-2, 1, 3, 1, -2, 1][f % 6];
      raised = { index: 1, hand: [4 + wob, -13] };
      break;
    }
    case 'raise_hand':
      raised = { index: 1, hand: [1.5, -17] };
      bob = f % 4 === 2 ? 1 : 0;
      break;
    case 'highfive':
      raised = { index: 1, hand: [side ? 6 : 3, -14 + (f === 2 ? -1 : 0)] };
      break;
    case 'dance': {
      const beat = f % 4;
      sway = [0, 1, 0, -1][beat];
      bob = f % 2 === 0 ? 0 : -2;
      raised = { index: f < 4 ? 1 : 0, hand: [3 + (beat % 2), -14] };
      legs = [
        [0, f % 4 === 1 ? 2 : 0],
        [0, f % 4 === 3 ? 2 : 0],
      ];
      break;
    }
    case 'special': {
      const jump = [0, -2, -6, -8, -6, -2, 0, 0][f % 8];
      bob = jump === 0 && (f === 0 || f === 7) ? 1 : jump;
      raised = jump < 0 ? { index: 1, hand: [4, -14] } : null;
      if (jump < -4) arms[0] = [0.3, -0.2];
      legs =
        jump < 0
          ? [
              [0.1, 1],
              [-0.1, 1],
            ]
          : legs;
      break;
    }
    case 'afk':
      lookDown = true;
      prop = 'phone';
      arms = [
        [0.8, 1.2],
        [0.8, 1.2],
      ];
      bob = f % 4 === 2 ? 1 : 0;
      break;
    case 'away':
      sway = f % 4 === 1 ? 1 : f % 4 === 3 ? -1 : 0;
      arms = [
        [-0.35, 0.2],
        [-0.35, 0.2],
      ];
      break;
    case 'sleep':
      eyesClosed = true;
      headDrop = 1;
      bob = f % 4 >= 2 ? 1 : 0;
      break;
    case 'greet': {
      const bow = [0, 1, 2, 2, 1, 0][f % 6];
      headDrop = bow;
      bob = bow > 1 ? 1 : 0;
      eyesClosed = bow === 2;
      if (f >= 3) raised = { index: 1, hand: [5, -12] };
      break;
    }
  }

  const seatDrop = seated ? 5 : 0;
  const y = (v) => v + bob + seatDrop;
  const cx = CX + sway;
  const headR = side ? [8, 8] : [8.5, 8];
  const head = [cx + (side ? d * 0.5 : 0), y(51) + headDrop + (lookDown ? 1 : 0)];
  const torso = side ? { x: cx - 5, y: y(61), w: 10, h: 15 } : { x: cx - 7, y: y(61), w: 14, h: 15 };
  const shoulders = side
    ? [
        [cx + 1, y(SHOULDER_Y)],
        [cx - 0.5, y(SHOULDER_Y)],
      ]
    : [
        [cx - 8, y(SHOULDER_Y)],
        [cx + 8, y(SHOULDER_Y)],
      ];
  const armZ = side ? [-3, 3] : [1, 1];
  const armList = arms.map(([angle, bend], i) => {
    if (!side) {
      // Front and back views: a swing shows as the hand rising and moving in.
      const out = i === 0 ? -1 : 1;
      const s = Math.max(-0.6, Math.min(1.2, angle));
      const reach = Math.cos(s) * ARM;
      const forward = facing === 'front' ? 1 : -1;
      const hand = [shoulders[i][0] + out * (0.5 - Math.max(0, s) * 2.5), shoulders[i][1] + reach - Math.abs(Math.sin(bend)) * 2];
      const elbow = [shoulders[i][0] + out * 1, (shoulders[i][1] + hand[1]) / 2];
      const inFront = s > 0.6 && facing === 'front';
      const behind = s > 0.6 && facing === 'back';
      return { shoulder: shoulders[i], elbow, hand, z: inFront ? 3 : behind ? -3 : armZ[i], forward };
    }
    return armFrom(shoulders[i], angle, bend, d, armZ[i]);
  });
  if (raised) {
    const a = armList[raised.index];
    const out = side ? d : raised.index === 0 ? -1 : 1;
    const hand = [a.shoulder[0] + out * raised.hand[0], a.shoulder[1] + raised.hand[1]];
    armList[raised.index] = {
      shoulder: a.shoulder,
      elbow: [a.shoulder[0] + out * (raised.hand[0] * 0.5 + 2), a.shoulder[1] + raised.hand[1] * 0.45],
      hand,
      z: side ? (raised.index === 1 ? 3 : -3) : facing === 'back' ? 2 : 1,
    };
  }
  if (name === 'away') for (const a of armList) if (!side) a.z = -3;

  let legList;
  if (seated) {
    const hipY = y(HIP_Y) - 1;
    if (side) {
      const hip = [cx + d * 0.5, hipY];
      legList = [0, 1].map((i) => {
        const knee = [hip[0] + d * 8, hipY + 0.5];
        const ankle = [knee[0] + d * (i === 0 ? 0.5 : -0.5), 86];
        return { hip, knee, ankle, z: i === 0 ? -2 : -1 };
      });
    } else {
      legList = [-3, 3].map((ox) => {
        const hip = [cx + ox, hipY];
        const knee = [cx + ox * 1.15, hipY + 3];
        const ankle = [cx + ox * 1.15, 86];
        return { hip, knee, ankle, z: facing === 'front' ? 1.5 : -2 };
      });
    }
  } else {
    legList = legs.map(([angle, lift], i) => {
      if (side) return legFrom([cx + d * 0.5, y(HIP_Y)], angle, lift, d, i === 0 ? -2 : -1, ANKLE_Y - HIP_Y - bob);
      const ox = i === 0 ? -3 : 3;
      const hip = [cx + ox, y(HIP_Y)];
      const ankle = [cx + ox, ANKLE_Y - lift];
      return { hip, knee: [(hip[0] + ankle[0]) / 2, (hip[1] + ankle[1]) / 2], ankle, z: -1 };
    });
  }
  return { facing, d, side, seated, head, headR, torso, arms: armList, legs: legList, eyesClosed, lookDown, prop, bob };
}

// Equal keys mean equal skeletons, so a frame drawn from one can stand in for
// the other.
export function poseKey(action, f, facing) {
  return JSON.stringify(pose(action.name, f, facing, action.frames));
}

// One-time notices of the office (loaded once the office is shown). No
// notice is defined yet, so nothing is shown.
export default function Notices() {
  return null;
}

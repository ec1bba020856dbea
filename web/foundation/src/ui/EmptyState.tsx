// What a pane or dialog shows before the feature that fills it is there.
export function EmptyState({ text }: { readonly text: string }) {
  return <p className="empty-state">{text}</p>;
}

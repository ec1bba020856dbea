// Moved to the contract package; importers move to '@zarn/contract'.
export * from '@zarn/contract';

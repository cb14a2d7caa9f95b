'use strict';
// Accepted transactions, listed under every account they name, and their
// actions one by one in the order they ran, as a history indexer keeps them.

class History {
  constructor() {
    this.byAccount = new Map();
    this.actions = [];
    this.actionsByAccount = new Map();
    this.actionsByTransaction = new Map();
  }

  record(accounts, transactionId, transaction) {
    for (const account of accounts) {
      if (!this.byAccount.has(account)) this.byAccount.set(account, []);
      const list = this.byAccount.get(account);
      list.push({ seq_num: list.length, transaction_id: transactionId, transaction });
    }
  }

  forAccount(account) {
    return this.byAccount.get(account) || [];
  }

  // included: the block's record of the transaction, which learns its block
  // id when the block is produced. Each action: { trace, act, names }, the
  // inline ones included, in the order of their ordinals.
  recordActions(included, { blockNum, timeMs, signatures, actions }) {
    const executed = [...actions].sort((a, b) => a.trace.receipt.global_sequence - b.trace.receipt.global_sequence);
    for (const { trace, act, names } of executed) {
      const { receipt } = trace;
      const entry = {
        included,
        blockNum,
        timeMs,
        signatures,
        act,
        globalSequence: receipt.global_sequence,
        actionOrdinal: trace.ordinal,
        creatorActionOrdinal: trace.creator,
        receipt: {
          receiver: receipt.receiver,
          global_sequence: receipt.global_sequence,
          recv_sequence: receipt.recv_sequence,
          auth_sequence: receipt.auth_sequence.map(([account, sequence]) => ({ account, sequence })),
        },
        accountSequence: new Map(),
      };
      this.actions.push(entry);
      if (!this.actionsByTransaction.has(included.id)) this.actionsByTransaction.set(included.id, []);
      this.actionsByTransaction.get(included.id).push(entry);
      for (const name of names) {
        if (!this.actionsByAccount.has(name)) this.actionsByAccount.set(name, []);
        const list = this.actionsByAccount.get(name);
        entry.accountSequence.set(name, list.length);
        list.push(entry);
      }
    }
  }

  // The actions of one transaction once its block is produced, in the order
  // they ran.
  ofTransaction(id) {
    return (this.actionsByTransaction.get(id) || []).filter((entry) => entry.included.block_id !== undefined);
  }

  // Actions whose block has been produced, oldest first; all of them when
  // account is null.
  indexed(account) {
    const list = account === null ? this.actions : this.actionsByAccount.get(account) || [];
    return list.filter((entry) => entry.included.block_id !== undefined);
  }
}

module.exports = { History };

'use strict';
// Accepted transactions, listed under every account they name, and their
// actions one by one in the order they ran, as a history indexer keeps them.

class History {
  constructor() {
    this.byAccount = new Map();
    this.actions = [];
    this.actionsByAccount = new Map();
    this.receiverSequence = new Map();
    this.authSequence = new Map();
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
  // id when the block is produced. Each action: { act, names, globalSequence }.
  recordActions(included, { blockNum, timeMs, signatures, actions }) {
    actions.forEach(({ act, names, globalSequence }, i) => {
      const entry = {
        included,
        blockNum,
        timeMs,
        signatures,
        act,
        globalSequence,
        actionOrdinal: i + 1,
        receipt: this.receipt(act, globalSequence),
        accountSequence: new Map(),
      };
      this.actions.push(entry);
      for (const name of names) {
        if (!this.actionsByAccount.has(name)) this.actionsByAccount.set(name, []);
        const list = this.actionsByAccount.get(name);
        entry.accountSequence.set(name, list.length);
        list.push(entry);
      }
    });
  }

  receipt(act, globalSequence) {
    const next = (map, key) => {
      map.set(key, (map.get(key) || 0) + 1);
      return map.get(key);
    };
    return {
      receiver: act.account,
      global_sequence: globalSequence,
      recv_sequence: next(this.receiverSequence, act.account),
      auth_sequence: act.authorization.map((l) => ({ account: l.actor, sequence: next(this.authSequence, l.actor) })),
    };
  }

  // Actions whose block has been produced, oldest first; all of them when
  // account is null.
  indexed(account) {
    const list = account === null ? this.actions : this.actionsByAccount.get(account) || [];
    return list.filter((entry) => entry.included.block_id !== undefined);
  }
}

module.exports = { History };

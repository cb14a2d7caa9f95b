'use strict';
// Accepted transactions, listed under every account they name.

class History {
  constructor() {
    this.byAccount = new Map();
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
}

module.exports = { History };

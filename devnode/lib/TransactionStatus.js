'use strict';
// What get_transaction_status knows of a transaction: applied in a block
// (which may not be produced yet), refused, or never seen. The answer
// follows the block: once it is produced the transaction is IN_BLOCK, once
// the block is irreversible IRREVERSIBLE, and when the block is no longer
// kept it is forgotten.
const { timeText } = require('./Chain');

class TransactionStatus {
  constructor(chain) {
    this.chain = chain;
    this.entries = new Map();
  }

  applied(id, blockNum, blockTimeMs, expiration) {
    this.entries.set(id, { blockNum, blockTimeMs, expiration, failed: false });
  }

  // A refusal is remembered only for an id never applied.
  failed(id, expiration) {
    const entry = this.entries.get(id);
    if (!entry || entry.failed) this.entries.set(id, { expiration, failed: true });
  }

  chainMembers() {
    const head = this.chain.head();
    const irreversible = this.chain.lastIrreversible();
    const earliest = this.chain.earliestKept();
    return {
      head_number: head.block_num,
      head_id: head.id,
      head_timestamp: head.timestamp,
      irreversible_number: irreversible.block_num,
      irreversible_id: irreversible.id,
      irreversible_timestamp: irreversible.timestamp,
      earliest_tracked_block_id: earliest.id,
      earliest_tracked_block_number: earliest.block_num,
    };
  }

  reply(id) {
    const entry = this.entries.get(id);
    if (!entry) return { state: 'UNKNOWN', ...this.chainMembers() };
    if (entry.failed) return { state: 'FAILED', expiration: entry.expiration, ...this.chainMembers() };
    const head = this.chain.head();
    if (entry.blockNum > head.block_num) {
      return {
        state: 'LOCALLY_APPLIED',
        block_number: entry.blockNum,
        block_timestamp: timeText(entry.blockTimeMs),
        expiration: entry.expiration,
        ...this.chainMembers(),
      };
    }
    const block = this.chain.byNumber(entry.blockNum);
    if (!block) {
      this.entries.delete(id);
      return { state: 'UNKNOWN', ...this.chainMembers() };
    }
    const irreversible = block.block_num <= this.chain.lastIrreversible().block_num;
    return {
      state: irreversible ? 'IRREVERSIBLE' : 'IN_BLOCK',
      block_number: block.block_num,
      block_id: block.id,
      block_timestamp: block.timestamp,
      expiration: entry.expiration,
      ...this.chainMembers(),
    };
  }
}

module.exports = { TransactionStatus };

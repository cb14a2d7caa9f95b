'use strict';
// The block sequence: one block every blockMs, each holding the transactions
// accepted since the one before. The last 65,536 blocks are kept, indexed by
// the low 16 bits of their number, which is all a reference block check needs.
const { Bytes, Checksum256 } = require('@wharfkit/antelope');

const KEPT_BLOCKS = 65536;

function timeText(ms) {
  return new Date(ms).toISOString().slice(0, 23);
}

// Bytes 8 to 11 of a block id, read little-endian.
function refBlockPrefix(idHex) {
  return Buffer.from(idHex.slice(16, 24), 'hex').readUInt32LE(0);
}

class Chain {
  constructor({ blockMs, clock = Date.now }) {
    this.blockMs = blockMs;
    this.clock = clock;
    this.blocks = new Array(KEPT_BLOCKS);
    this.pending = [];
    this.headBlock = null;
    this.timer = null;
    this.produce();
  }

  start() {
    this.timer = setInterval(() => this.produce(), this.blockMs);
  }

  stop() {
    clearInterval(this.timer);
    this.timer = null;
  }

  produce() {
    const previous = this.headBlock;
    const num = previous ? previous.block_num + 1 : 1;
    const ms = Math.max(this.clock(), previous ? previous.timeMs + 1 : 0);
    const transactions = this.pending;
    this.pending = [];
    const block = {
      block_num: num,
      timeMs: ms,
      timestamp: timeText(ms),
      previous: previous ? previous.id : '0'.repeat(64),
      transactions,
    };
    block.id = blockId(block);
    for (const t of transactions) t.block_id = block.id;
    block.ref_block_prefix = refBlockPrefix(block.id);
    this.blocks[num % KEPT_BLOCKS] = block;
    this.headBlock = block;
    return block;
  }

  head() {
    return this.headBlock;
  }

  lastIrreversible() {
    return this.byNumber(Math.max(1, this.headBlock.block_num - 1));
  }

  // The next block's number and time, which is where an accepted
  // transaction lands.
  nextBlock() {
    return { block_num: this.headBlock.block_num + 1, timeMs: this.headBlock.timeMs + this.blockMs };
  }

  earliestKept() {
    return this.byNumber(Math.max(1, this.headBlock.block_num - KEPT_BLOCKS + 1));
  }

  byNumber(num) {
    const block = this.blocks[num % KEPT_BLOCKS];
    return block && block.block_num === num ? block : null;
  }

  byId(idHex) {
    const block = this.byNumber(parseInt(idHex.slice(0, 8), 16));
    return block && block.id === idHex ? block : null;
  }

  // A transaction names its reference block by the low 16 bits of the number
  // and 4 bytes of the id; the newest kept block with that number must match.
  matchesReference(refBlockNum, prefix) {
    const block = this.blocks[refBlockNum % KEPT_BLOCKS];
    return Boolean(block) && block.ref_block_prefix === prefix;
  }

  include(entry) {
    this.pending.push(entry);
  }
}

// The first 4 bytes are the number, big-endian; the rest is a hash of the
// previous id, the time and the transactions, so every run has its own ids.
function blockId(block) {
  const text = [block.previous, block.timestamp, ...block.transactions.map((t) => t.id)].join(',');
  const hash = Checksum256.hash(Bytes.from(text, 'utf8')).array;
  const id = Buffer.alloc(32);
  id.writeUInt32BE(block.block_num, 0);
  Buffer.from(hash.subarray(4)).copy(id, 4);
  return id.toString('hex');
}

module.exports = { Chain, timeText };

'use strict';
// The loop of every anchor worker: warm up, answer "ready", then read one
// number N per line, run N jobs (walking the pool) and answer the
// nanoseconds they took. runOne returns how many bytes a job wrote, so that
// no job can be optimised away.
const readline = require('readline');

module.exports = function serveJobs(pool, runOne, warmupText) {
  let next = 0;
  function runJobs(count) {
    let written = 0;
    for (let i = 0; i < count; i += 1) {
      written += runOne(pool[next]);
      next = (next + 1) % pool.length;
    }
    return written;
  }

  runJobs(Number(warmupText || 200));
  process.stdout.write('ready\n');

  readline.createInterface({ input: process.stdin }).on('line', (line) => {
    const count = Number(line);
    const start = process.hrtime.bigint();
    if (runJobs(count) <= 0) process.exit(1);
    process.stdout.write(`${process.hrtime.bigint() - start}\n`);
  });
};

#!/usr/bin/env node
'use strict';
// Simulated EOS node for running and testing Ferrowick offline.
const { parseOptions, USAGE } = require('./lib/options');
const { DevNode } = require('./lib/DevNode');
const { createServer } = require('./lib/server');

function main() {
  let options;
  try {
    options = parseOptions(process.argv.slice(2));
  } catch (error) {
    process.stderr.write(`devnode: ${error.message}\n${USAGE}\n`);
    process.exit(2);
  }
  if (options.help) {
    process.stdout.write(`${USAGE}\n`);
    return;
  }
  const node = new DevNode(options);
  const server = createServer(node, { faults: options.faults });
  server.on('error', (error) => {
    process.stderr.write(`devnode: ${error.message}\n`);
    process.exit(1);
  });
  server.listen(options.port, options.host, () => {
    const { address, port } = server.address();
    const host = address.includes(':') ? `[${address}]` : address;
    node.start();
    process.stdout.write(`devnode listening on http://${host}:${port}\n`);
  });
  const stop = () => {
    node.stop();
    server.shutdown(() => process.exit(0));
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
  // A fault in handling one request must not take the node down.
  process.on('uncaughtException', (error) => {
    process.stderr.write(`devnode: ${error.stack || error}\n`);
  });
}

main();

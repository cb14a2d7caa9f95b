#!/usr/bin/env node
'use strict';
// Simulated EOS node for running and testing Ferrowick offline.
const { parseOptions, USAGE } = require('./lib/options');
const { DevNode } = require('./lib/DevNode');
const { createServer } = require('./lib/server');
const { nodeAnswer } = require('./lib/nodeApi');
const { hyperionAnswer } = require('./lib/hyperion');

function urlOf(server) {
  const { address, port } = server.address();
  const host = address.includes(':') ? `[${address}]` : address;
  return `http://${host}:${port}`;
}

function listen(server, port, host) {
  return new Promise((resolve) => server.listen(port, host, resolve));
}

async function main() {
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
  const hyperion = hyperionAnswer(node);
  const separate = options.historyPort !== null;
  const servers = [createServer(nodeAnswer(node, separate ? null : hyperion), { faults: options.faults })];
  if (separate) servers.push(createServer(hyperion, { faults: options.faults }));
  for (const server of servers) {
    server.on('error', (error) => {
      process.stderr.write(`devnode: ${error.message}\n`);
      process.exit(1);
    });
  }
  // A fault in handling one request must not take the node down.
  process.on('uncaughtException', (error) => {
    process.stderr.write(`devnode: ${error.stack || error}\n`);
  });
  // Set before the ready line, so a signal right after it stops cleanly.
  let open = servers.length;
  const stop = () => {
    node.stop();
    for (const server of servers) server.shutdown(() => { open -= 1; if (open === 0) process.exit(0); });
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
  // Both listen before the first line is printed, so whoever waits for it
  // finds the history port ready as well.
  if (separate) await listen(servers[1], options.historyPort, options.host);
  await listen(servers[0], options.port, options.host);
  node.start();
  process.stdout.write(`devnode listening on ${urlOf(servers[0])}\n`);
  if (separate) process.stdout.write(`devnode history listening on ${urlOf(servers[1])}\n`);
}

main();

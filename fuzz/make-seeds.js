#!/usr/bin/env node
'use strict';
// Writes the seed corpora in fuzz/corpus/ from real outputs: keys and
// signatures made by @wharfkit/antelope and replies of the simulated node.
// Run with node from the repository root after `npm ci` in devnode/:
//
//   node fuzz/make-seeds.js
//
// Seeds that only Ferrowick itself can make (wallet files, saved-password
// files) are written by the fuzz build's SeedWriter and kept as they are.
const fs = require('fs');
const path = require('path');

const devnode = path.join(__dirname, '..', 'devnode');
const antelope = require(path.join(devnode, 'node_modules', '@wharfkit', 'antelope'));
const { PrivateKey, KeyType, Checksum256, Bytes, Base58 } = antelope;

const corpus = path.join(__dirname, 'corpus');

function write(target, name, content) {
  const dir = path.join(corpus, target);
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, name), content);
}

// A fixed set of keys so that rerunning the script changes nothing.
function keys() {
  const list = [];
  for (let i = 1; i <= 3; i++) {
    const secret = Checksum256.hash(Bytes.from(`ferrowick fuzz seed ${i}`, 'utf8'));
    list.push(new PrivateKey(KeyType.K1, Bytes.from(secret.array)));
  }
  return list;
}

function signatureOf(key, text) {
  return key.signDigest(Checksum256.hash(Bytes.from(text, 'utf8')));
}

// Base58DecodeFuzzer: a width byte, then Base58 text.
function base58Seeds(keyList) {
  keyList.forEach((key, i) => {
    const wif = key.toWif();
    const pub = key.toPublic().toLegacyString().slice(3);
    const sig = signatureOf(key, `seed ${i}`).toString().slice(7);
    write('Base58DecodeFuzzer', `wif${i}`, Buffer.concat([Buffer.from([37]), Buffer.from(wif)]));
    write('Base58DecodeFuzzer', `public${i}`, Buffer.concat([Buffer.from([37]), Buffer.from(pub)]));
    write('Base58DecodeFuzzer', `signature${i}`, Buffer.concat([Buffer.from([69]), Buffer.from(sig)]));
  });
  const zeros = Base58.encode(Bytes.from('0000000102', 'hex'));
  write('Base58DecodeFuzzer', 'leading-zeros', Buffer.concat([Buffer.from([5]), Buffer.from(zeros)]));
}

// WifDecodeFuzzer and PublicKeyDecodeFuzzer: the texts themselves.
function keyTextSeeds(keyList) {
  keyList.forEach((key, i) => {
    write('WifDecodeFuzzer', `wif${i}`, key.toWif());
    write('PublicKeyDecodeFuzzer', `legacy${i}`, key.toPublic().toLegacyString());
    write('PublicKeyDecodeFuzzer', `k1-${i}`, key.toPublic().toString());
  });
  write('WifDecodeFuzzer', 'k1-form', keyList[0].toString());
}

function main() {
  const keyList = keys();
  base58Seeds(keyList);
  keyTextSeeds(keyList);
}

main();

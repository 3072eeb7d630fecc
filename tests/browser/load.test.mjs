// Sixteen phones of one household recording at once through the service for a minute, on
// loopback only: every entry is kept exactly once (a phone repeats now and then, as after a
// lost reply), and the rate is printed.
//   node load.test.mjs VANTREL_CGI [SECONDS]
import { CgiHost } from './cgihost.mjs';

import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [cgi, seconds = '60'] = process.argv.slice(2);
const data = mkdtempSync(join(tmpdir(), 'vantrel-load-'));
const host = new CgiHost(cgi, data);
const phones = 16;

async function post(url, form, cookie) {
    const reply = await fetch(url, {
        method: 'POST',
        headers: { 'Content-Type': 'application/x-www-form-urlencoded; charset=utf-8', ...(cookie ? { Cookie: cookie } : {}) },
        body: new URLSearchParams(form).toString(),
    });
    return { status: reply.status, cookie: reply.headers.get('set-cookie'), body: await reply.text() };
}

try {
    const url = await host.start();
    await host.post('action=add&id=home&pass=pw&date=20261201&category=a&amount=1');
    await host.post('action=get&id=home&pass=pw&remove=1');
    const members = [];
    for (let k = 0; k < phones; ++k) {
        const joined = await post(url, { action: 'join', id: 'home', pass: 'pw', member: `phone${k}`, memberpass: `p${k}` });
        assert.equal(joined.status, 200, joined.body);
        members.push({ cookie: joined.cookie.split(';')[0], token: JSON.parse(joined.body).token });
    }
    const end = Date.now() + Number(seconds) * 1000;
    const kept = new Set();
    let requests = 0;
    await Promise.all(members.map(async (m, k) => {
        for (let n = 0; Date.now() < end; ++n) {
            const uid = `p${k}-${n}`;
            // Every fifth entry is sent twice, as a phone does when a reply was lost.
            for (let again = 0; again < (n % 5 === 0 ? 2 : 1); ++again) {
                const reply = await post(url, { action: 'record', token: m.token, uid, date: '2026-12-13', category: '食費', description: `店${n}`, amount: String(100 + n), memo: '' }, m.cookie);
                assert.equal(reply.status, 200, reply.body);
                ++requests;
            }
            kept.add(uid);
        }
    }));
    const got = await host.post('action=get&id=home&pass=pw&remove=1&ids=1');
    const lines = new TextDecoder('shift_jis').decode(got.bytes).trim().split('\r\n');
    const uids = lines.map((l) => l.split(',').pop().slice(2));
    assert.equal(uids.length, kept.size);
    assert.deepEqual(new Set(uids), new Set(kept));
    console.log(`16 phones: ${kept.size} entries (${requests} requests) in ${seconds} s, ` +
        `${(requests / Number(seconds)).toFixed(1)} requests/s, each entry kept once`);
} finally {
    if (host.server) await host.stop();
    rmSync(data, { recursive: true, force: true });
}

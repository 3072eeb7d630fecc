// The phone page in Debian's Chromium (headless, driven through the DevTools protocol by
// playwright-core): a member joins, records entries by tapping categories and typing amounts,
// loses the network (the server stops), records more, reloads the page without a network,
// and gets it back; the service then holds every entry exactly once, each with who recorded
// it. axe-core checks both views for serious or critical accessibility faults.
//   node phone.test.mjs VANTREL_CGI [SCREENSHOT.png]
import { CgiHost } from './cgihost.mjs';

import { chromium } from 'playwright-core';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [cgi, screenshot] = process.argv.slice(2);
const data = mkdtempSync(join(tmpdir(), 'vantrel-phone-'));
const host = new CgiHost(cgi, data);
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
let browser;

async function accessibility(page, view) {
    await page.addScriptTag({ content: axeSource });
    const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
    const bad = result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
    assert.deepEqual(bad.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [], view);
    // Every control has a name a screen reader says, and it is Japanese.
    const names = await page.evaluate(() =>
        [...document.querySelectorAll('input, button')].filter((e) => e.offsetParent !== null)
            .map((e) => (e.labels?.[0]?.textContent || e.getAttribute('aria-label') || e.textContent || '').trim()));
    for (const name of names) assert.match(name, /[\u3040-\u30ff\u4e00-\u9fff]/, `${view}: a control named "${name}"`);
}

async function record(page, amount, category, description) {
    await page.fill('#amount', amount);
    await page.click(`#cats label:has-text("${category}")`);
    await page.fill('#desc', description);
    await page.click('#record');
    await page.waitForFunction((text) => document.getElementById('entryMsg').textContent.includes(text), '記録しました');
}

const states = (page) => page.$$eval('#queue .state', (items) => items.map((i) => i.textContent));

try {
    const url = await host.start();
    // The household exists (its first entry set its password), and the program has told the
    // service its categories (食費 with the preset パン, 日用品, and the income 給料).
    await host.post('action=add&id=home&pass=pw&date=20261201&category=a&amount=1');
    await host.post('action=get&id=home&pass=pw&remove=1');
    const dot = encodeURIComponent('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==');
    await host.post('action=catalog&id=home&pass=pw&list=' +
        'category,%90H%94%EF,0,2000,%83p%83%93%0D%0Acategory,%93%FA%97p%95i,0,,%0D%0A' +
        `category,%8B%8B%97%BF,1,,%0D%0Aicon,%90H%94%EF,${dot}%0D%0A`);

    browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, locale: 'ja-JP', isMobile: true, hasTouch: true });
    const page = await context.newPage();
    page.on('pageerror', (e) => { throw e; });
    // The whole first load (the page, its worker and whatever they fetch before anyone signs
    // in) stays within 60 KB: a phone at the till may be on a slow line.
    const bodies = [];
    const count = (response) => bodies.push(response.body().then((b) => b.length, () => 0));
    page.on('response', count);
    await page.goto(url + '?action=app');
    await page.waitForSelector('#signin:not([hidden])');
    await page.waitForLoadState('networkidle');
    page.off('response', count);
    const firstLoad = (await Promise.all(bodies)).reduce((a, b) => a + b, 0);
    assert.ok(firstLoad > 10000 && firstLoad <= 60 * 1024, `first load ${firstLoad} bytes`);
    console.log(`first load: ${firstLoad} bytes`);
    await accessibility(page, 'sign-in');

    // Joining: the household's ID and password once, and the member's own name and password.
    await page.fill('#sid', 'home');
    await page.fill('#smember', '花子');
    await page.fill('#spass', 'hanako-pass');
    await page.check('#sjoin');
    await page.fill('#hpass', 'pw');
    await page.click('#signinForm button[type=submit]');
    await page.waitForSelector('#entry:not([hidden])');
    assert.equal(await page.textContent('#who'), '花子 さん');
    // The categories as buttons, expenses first, with their icons and the budget left.
    assert.deepEqual(await page.$$eval('#cats label', (l) => l.map((x) => x.textContent)), ['食費残り 2,000円', '日用品', '給料収入']);
    assert.equal(await page.$$eval('#cats img', (i) => i.map((x) => x.naturalWidth).join()), '1');
    await page.evaluate(() => navigator.serviceWorker.ready);

    // Online: amounts as people type them, the categories tapped.
    await record(page, '1,280', '食費', 'パン');
    await record(page, '５００', '日用品', 'せっけん');
    await page.waitForFunction(() => [...document.querySelectorAll('#queue .state')].every((s) => s.textContent.startsWith('送信済み')));
    await accessibility(page, 'entry');

    // Text the book cannot keep is refused on the page, before anything is kept.
    await page.fill('#amount', '300');
    await page.click('#cats label:has-text("食費")');
    await page.fill('#desc', 'ケーキ🎂');
    await page.click('#record');
    assert.match(await page.textContent('#entryMsg'), /🎂」は家計簿（Shift_JIS）に書けません/);
    assert.equal((await states(page)).length, 2);
    // A phone's 〜 (U+301C) the book keeps, as ～: it is taken.
    await page.fill('#desc', 'ケーキ〜');
    await page.click('#record');
    await page.waitForFunction(() => document.getElementById('entryMsg').textContent.includes('記録しました'));
    await page.waitForFunction(() => [...document.querySelectorAll('#queue .state')].every((s) => s.textContent.startsWith('送信済み')));

    // Offline: three more wait in the browser.
    await host.stop();
    await record(page, '￥2,000', '食費', '外食');
    await record(page, '150円', '食費', 'コーヒー');
    await page.click('#yesterday');
    await record(page, '-100', '日用品', '返品');
    assert.deepEqual((await states(page)).filter((s) => s === '送信待ち').length, 3);

    // The page reloaded without a network: the kept page, the kept entries; one more.
    await page.reload();
    await page.waitForSelector('#entry:not([hidden])');
    assert.match(await page.textContent('#net'), /圏外です.*送信待ち 3件/);
    await record(page, '980', '日用品', '洗剤');
    assert.equal((await states(page)).filter((s) => s === '送信待ち').length, 4);
    if (screenshot) await page.screenshot({ path: screenshot });

    // Back online on the same address: everything goes, once.
    await host.start();
    await page.evaluate(() => window.dispatchEvent(new Event('online')));
    await page.waitForFunction(() => [...document.querySelectorAll('#queue .state')].every((s) => s.textContent.startsWith('送信済み')), null, { timeout: 15000 });
    // Sent again as after a lost reply: still once.
    await page.evaluate(() => {
        const queue = JSON.parse(localStorage.getItem('vantrel.queue'));
        for (const e of queue) e.state = 'waiting';
        localStorage.setItem('vantrel.queue', JSON.stringify(queue));
    });
    await page.reload();
    await page.waitForFunction(() => [...document.querySelectorAll('#queue .state')].length === 7 &&
        [...document.querySelectorAll('#queue .state')].every((s) => s.textContent.startsWith('送信済み')), null, { timeout: 15000 });

    // What NET機能 fetches: seven entries, each once, each with who recorded it.
    const got = await host.post('action=get&id=home&pass=pw&remove=1&ids=1');
    const lines = new TextDecoder('shift_jis').decode(got.bytes).trim().split('\r\n');
    assert.equal(lines.length, 7, lines.join('\n'));
    assert.equal(new Set(lines.map((l) => l.split(',').pop())).size, 7);
    for (const line of lines) assert.match(line, /^\d{8},(食費|日用品),[^,]*,-?\d+,\[花子\],u:[0-9a-f-]+$/);
    assert.ok(lines.some((l) => l.includes(',食費,パン,1280,')));
    assert.ok(lines.some((l) => l.includes(',日用品,せっけん,500,')));
    assert.ok(lines.some((l) => l.includes(',食費,外食,2000,')));
    assert.ok(lines.some((l) => l.includes(',日用品,返品,-100,')));
    assert.ok(lines.some((l) => l.includes(',食費,ケーキ～,300,')));

    // Once the book has them, the page says they arrived.
    await page.evaluate(() => window.dispatchEvent(new Event('online')));
    await page.waitForFunction(() => [...document.querySelectorAll('#queue .state')].every((s) => s.textContent === '家計簿に取り込み済み'));
    console.log(`phone page: ok (${host.requests} requests)`);
} finally {
    await browser?.close();
    if (host.server) await host.stop();
    rmSync(data, { recursive: true, force: true });
}

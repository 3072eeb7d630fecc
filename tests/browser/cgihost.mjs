// A web server for the tests that runs vantrel.cgi as a web server does (CGI/1.1) at
// /cgi-bin/vantrel.cgi on a loopback port, and can be stopped and started again on that port,
// so that a test takes the network away from a phone page and gives it back.
import { spawn } from 'node:child_process';
import http from 'node:http';

export const SCRIPT = '/cgi-bin/vantrel.cgi';

function runCgi(cgi, dataFolder, request, body) {
    const url = new URL(request.url, 'http://127.0.0.1');
    const env = {
        PATH: process.env.PATH,
        GATEWAY_INTERFACE: 'CGI/1.1',
        REQUEST_METHOD: request.method,
        QUERY_STRING: url.search.slice(1),
        CONTENT_LENGTH: String(body.length),
        CONTENT_TYPE: request.headers['content-type'] ?? '',
        SCRIPT_NAME: SCRIPT,
        REMOTE_ADDR: request.socket.remoteAddress ?? '127.0.0.1',
        HTTP_COOKIE: request.headers.cookie ?? '',
        VANTREL_SERVICE_DATA: dataFolder,
        ASAN_OPTIONS: 'detect_leaks=0',
    };
    return new Promise((resolve, reject) => {
        const child = spawn(cgi, [], { env });
        const out = [];
        child.stdout.on('data', (chunk) => out.push(chunk));
        child.stderr.on('data', (chunk) => process.stderr.write(chunk));
        child.on('error', reject);
        child.on('close', () => resolve(Buffer.concat(out)));
        // A CGI program may answer without reading its input (a GET, a refusal), and may
        // have ended before the body is written: its reply is what counts, not the pipe.
        child.stdin.on('error', () => {});
        if (body.length > 0) child.stdin.end(body);
        else child.stdin.end();
    });
}

export class CgiHost {
    constructor(cgi, dataFolder) {
        this.cgi = cgi;
        this.dataFolder = dataFolder;
        this.port = 0;
        this.server = null;
        this.requests = 0;
    }

    async start() {
        this.server = http.createServer((request, response) => {
            const chunks = [];
            request.on('data', (chunk) => chunks.push(chunk));
            request.on('end', async () => {
                if (new URL(request.url, 'http://127.0.0.1').pathname !== SCRIPT) {
                    response.writeHead(404).end();
                    return;
                }
                ++this.requests;
                const reply = await runCgi(this.cgi, this.dataFolder, request, Buffer.concat(chunks));
                const split = reply.indexOf('\r\n\r\n');
                const head = reply.subarray(0, split).toString('latin1').split('\r\n');
                let status = 200;
                const headers = {};
                for (const line of head) {
                    const colon = line.indexOf(':');
                    const name = line.slice(0, colon);
                    const value = line.slice(colon + 1).trim();
                    if (name.toLowerCase() === 'status') status = Number(value.split(' ')[0]);
                    else (headers[name] ??= []).push(value);
                }
                response.writeHead(status, headers);
                response.end(reply.subarray(split + 4));
            });
        });
        // The connections a browser keeps open would hold the port after a stop.
        this.sockets = new Set();
        this.server.on('connection', (socket) => {
            this.sockets.add(socket);
            socket.on('close', () => this.sockets.delete(socket));
        });
        await new Promise((resolve) => this.server.listen(this.port, '127.0.0.1', resolve));
        this.port = this.server.address().port;
        return `http://127.0.0.1:${this.port}${SCRIPT}`;
    }

    async stop() {
        for (const socket of this.sockets) socket.destroy();
        await new Promise((resolve) => this.server.close(resolve));
        this.server = null;
    }

    // A request as the program sends one (a form body of bytes already escaped).
    async post(form) {
        const reply = await fetch(`http://127.0.0.1:${this.port}${SCRIPT}`, {
            method: 'POST',
            headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
            body: form,
        });
        return { status: reply.status, bytes: Buffer.from(await reply.arrayBuffer()) };
    }
}

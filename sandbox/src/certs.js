// The sandbox's own certificate authority and its server certificate for the loopback addresses,
// made offline with openssl on first start and reused afterwards.
import { execFileSync } from 'node:child_process';
import { X509Certificate } from 'node:crypto';
import { chmodSync, copyFileSync, existsSync, mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const SERVER_DAYS = 825;
const CA_DAYS = 3650;
// Renew the server certificate when it runs out within this many seconds.
const RENEW_BEFORE_SECONDS = 30 * 24 * 3600;

function openssl(args, cwd) {
  execFileSync('openssl', args, { cwd, stdio: ['ignore', 'ignore', 'pipe'] });
}

function validFor(certPath, seconds) {
  try {
    const cert = new X509Certificate(readFileSync(certPath));
    return Date.parse(cert.validTo) - Date.now() > seconds * 1000;
  } catch {
    return false;
  }
}

function makeCa(dir) {
  openssl(['genpkey', '-algorithm', 'EC', '-pkeyopt', 'ec_paramgen_curve:P-256', '-out', 'ca.key'], dir);
  openssl(
    [
      'req', '-x509', '-new', '-key', 'ca.key', '-sha256', '-days', String(CA_DAYS),
      '-subj', '/O=Orlune Sandbox/CN=Orlune Sandbox Local CA',
      '-addext', 'basicConstraints=critical,CA:TRUE,pathlen:0',
      '-addext', 'keyUsage=critical,keyCertSign,cRLSign',
      '-addext', 'subjectKeyIdentifier=hash',
      '-out', 'ca.crt',
    ],
    dir,
  );
}

function makeServer(dir) {
  writeFileSync(
    join(dir, 'server.ext'),
    [
      'basicConstraints=critical,CA:FALSE',
      'keyUsage=critical,digitalSignature',
      'extendedKeyUsage=serverAuth',
      'subjectAltName=IP:127.0.0.1,IP:::1,DNS:localhost',
      'authorityKeyIdentifier=keyid',
      'subjectKeyIdentifier=hash',
      '',
    ].join('\n'),
  );
  openssl(['genpkey', '-algorithm', 'EC', '-pkeyopt', 'ec_paramgen_curve:P-256', '-out', 'server.key'], dir);
  openssl(['req', '-new', '-key', 'server.key', '-subj', '/O=Orlune Sandbox/CN=127.0.0.1', '-out', 'server.csr'], dir);
  openssl(
    [
      'x509', '-req', '-in', 'server.csr', '-CA', 'ca.crt', '-CAkey', 'ca.key', '-set_serial',
      `0x${Date.now().toString(16)}${Math.floor(Math.random() * 0xffff).toString(16)}`,
      '-days', String(SERVER_DAYS), '-sha256', '-extfile', 'server.ext', '-out', 'server.crt',
    ],
    dir,
  );
}

/**
 * Makes sure stateDir holds ca.crt, ca.key, server.crt and server.key, creating what is missing.
 * Returns their absolute paths.
 */
export function ensureCertificates(stateDir) {
  const paths = {
    caCert: join(stateDir, 'ca.crt'),
    caKey: join(stateDir, 'ca.key'),
    serverCert: join(stateDir, 'server.crt'),
    serverKey: join(stateDir, 'server.key'),
  };
  const haveCa = existsSync(paths.caCert) && existsSync(paths.caKey) && validFor(paths.caCert, RENEW_BEFORE_SECONDS);
  const haveServer =
    haveCa && existsSync(paths.serverCert) && existsSync(paths.serverKey) && validFor(paths.serverCert, RENEW_BEFORE_SECONDS);
  if (haveServer) return paths;

  // Work in a scratch folder beside the final files, then move the results in place, so an
  // interrupted run never leaves a key without its certificate.
  const work = mkdtempSync(join(stateDir, '.certs-'));
  try {
    if (haveCa) {
      copyFileSync(paths.caCert, join(work, 'ca.crt'));
      copyFileSync(paths.caKey, join(work, 'ca.key'));
    } else {
      makeCa(work);
    }
    makeServer(work);
    for (const name of ['ca.key', 'server.key']) chmodSync(join(work, name), 0o600);
    if (!haveCa) {
      renameSync(join(work, 'ca.key'), paths.caKey);
      renameSync(join(work, 'ca.crt'), paths.caCert);
    }
    renameSync(join(work, 'server.key'), paths.serverKey);
    renameSync(join(work, 'server.crt'), paths.serverCert);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
  return paths;
}

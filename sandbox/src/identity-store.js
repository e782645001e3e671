// Storage of the identity service's records (sessions, grants, codes, tokens, interactions) in
// one JSON file of the state folder, so that a restart of the sandbox keeps users signed in.
import { JsonFile } from './json-file.js';

const GRANTABLE = new Set(['AccessToken', 'AuthorizationCode', 'RefreshToken', 'DeviceCode', 'BackchannelAuthenticationRequest']);

export function createIdentityStore(path) {
  const file = new JsonFile(path, () => ({ records: {} }));
  const records = file.data.records;

  const now = () => Date.now();
  const live = (key) => {
    const entry = records[key];
    if (!entry) return undefined;
    if (entry.expiresAt && entry.expiresAt <= now()) {
      delete records[key];
      file.changed();
      return undefined;
    }
    return entry.payload;
  };

  // Drops expired records once a minute so the file does not grow without end.
  const sweep = setInterval(() => {
    let dropped = false;
    for (const [key, entry] of Object.entries(records)) {
      if (entry.expiresAt && entry.expiresAt <= now()) {
        delete records[key];
        dropped = true;
      }
    }
    if (dropped) file.changed();
  }, 60_000);
  sweep.unref();

  class Adapter {
    constructor(model) {
      this.model = model;
    }

    key(id) {
      return `${this.model}:${id}`;
    }

    async upsert(id, payload, expiresIn) {
      records[this.key(id)] = {
        payload,
        expiresAt: typeof expiresIn === 'number' ? now() + expiresIn * 1000 : null,
      };
      file.changed();
    }

    async find(id) {
      return live(this.key(id));
    }

    async findByUid(uid) {
      for (const key of Object.keys(records)) {
        if (key.startsWith(`${this.model}:`) && records[key].payload.uid === uid) return live(key);
      }
      return undefined;
    }

    async findByUserCode(userCode) {
      for (const key of Object.keys(records)) {
        if (key.startsWith(`${this.model}:`) && records[key].payload.userCode === userCode) return live(key);
      }
      return undefined;
    }

    async consume(id) {
      const entry = records[this.key(id)];
      if (entry) {
        entry.payload.consumed = Math.floor(now() / 1000);
        file.changed();
      }
    }

    async destroy(id) {
      delete records[this.key(id)];
      file.changed();
    }

    async revokeByGrantId(grantId) {
      for (const [key, entry] of Object.entries(records)) {
        const model = key.slice(0, key.indexOf(':'));
        if (GRANTABLE.has(model) && entry.payload.grantId === grantId) delete records[key];
      }
      file.changed();
    }
  }

  return {
    Adapter,
    flush: () => file.flush(),
    close: () => {
      clearInterval(sweep);
      file.flush();
    },
  };
}

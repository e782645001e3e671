// The usual start of a journey: a sandbox, a fresh environment that trusts it and opens signed in
// as its demo user, and the real shell on that environment. Whatever was started is stopped again
// if a later step fails, and `stop` ends the shell, the sandbox and the environment in that order.
import { startSandbox } from './sandbox.mjs';
import { startShell } from './shell.mjs';
import { freshEnvironment } from './shell-env.mjs';
import { seedSignedIn, signInAtSandbox } from './signed-in.mjs';

/**
 * `sandboxEnv` goes to the sandbox, `environment` to `freshEnvironment` (the sandbox's CA is
 * added), and `beforeShell({ sandbox, environment, tokens })` runs once the user is signed in,
 * before the shell starts (to set up the platform with the user's tokens).
 */
export async function startSignedInShell({ sandboxEnv = {}, environment: options = {}, beforeShell } = {}) {
  const sandbox = await startSandbox({ env: sandboxEnv });
  let environment;
  try {
    environment = freshEnvironment({ ...options, extraCaFile: sandbox.caFile });
    const tokens = await signInAtSandbox(sandbox);
    seedSignedIn(environment, tokens);
    await beforeShell?.({ sandbox, environment, tokens });
    const started = {
      sandbox,
      environment,
      tokens,
      shell: await startShell(environment),
      /** Stops the shell and starts it again on the same environment; answers the new one. */
      async restartShell() {
        await started.shell.stop();
        started.shell = undefined;
        started.shell = await startShell(environment);
        return started.shell;
      },
      async stop() {
        await started.shell?.stop();
        await sandbox.stop();
        environment.cleanup();
      },
    };
    return started;
  } catch (error) {
    await sandbox.stop();
    environment?.cleanup();
    throw error;
  }
}

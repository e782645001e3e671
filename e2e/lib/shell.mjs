// Starts the real shell under WebKitWebDriver and hands back a session on its main window.
import { shellBinary } from './shell-env.mjs';
import { Driver } from './webdriver.mjs';

export async function startShell(environment, args = []) {
  const driver = await Driver.start({ env: environment.env });
  try {
    const session = await driver.newSession({ binary: shellBinary, args });
    await session.waitUntilVisible();
    return {
      driver,
      session,
      async stop() {
        await session.delete();
        await driver.stop();
      },
    };
  } catch (error) {
    await driver.stop();
    throw error;
  }
}

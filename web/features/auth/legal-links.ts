import { appConfig } from '@/lib/app-config';

/** The terms of use on the documentation host. */
export const TERMS_URL = `${appConfig.documentationHost}/docs/console/ug/topics/concepts__agreement`;
/** The privacy policy on the file host. */
export const PRIVACY_URL = `${appConfig.fileHost}/docs/legal/security/cybersecurity-pd/confidentiality-policy.pdf`;

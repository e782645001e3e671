// What other areas and the app may use. The screens are not here: the route table
// loads each one by its own path, so its code arrives only when it is shown.
export { authEn, authRu } from './translations';

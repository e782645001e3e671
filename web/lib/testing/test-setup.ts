// Async queries of the component tests wait up to 10 s: a hang guard, not a speed check, since a
// whole-page render in jsdom takes seconds on a busy machine. A passing test never waits for it.
import { configure } from '@testing-library/dom';

configure({ asyncUtilTimeout: 10_000 });

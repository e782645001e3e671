import { useEffect } from 'react';
import { LoadingView } from '../components/loading-view';
import { NotFoundView } from '../components/not-found-view';
import { announceAppReady } from '../lib/bridge';
import type { PageView } from './routes';
import './globals.css';

/** Root of every page; the same tree is pre-rendered and hydrated. */
export function App({ view }: { view: PageView }) {
  useEffect(() => {
    void announceAppReady();
  }, []);

  return view === 'not-found' ? <NotFoundView /> : <LoadingView />;
}

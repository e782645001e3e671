import { useEffect, useRef, useState } from 'react';

export interface SpringConfig {
  damping: number;
  stiffness: number;
  mass?: number;
}

export interface SpringOptions {
  /** Jump to the target at once. */
  immediate?: boolean | undefined;
  /** Distance and speed below which the spring counts as settled. */
  precision?: number | undefined;
  /** Called when the value has settled on a new target. */
  onRest?: (() => void) | undefined;
}

const STEP_MS = 1;
const MAX_FRAME_MS = 64;

/** Advances a damped spring by `ms`; returns the new position and velocity (units per second). */
export function stepSpring(
  position: number,
  velocity: number,
  target: number,
  { damping, stiffness, mass = 1 }: SpringConfig,
  ms: number,
): [number, number] {
  let x = position;
  let v = velocity;
  for (let elapsed = 0; elapsed < ms; elapsed += STEP_MS) {
    const dt = Math.min(STEP_MS, ms - elapsed) / 1000;
    const acceleration = (-stiffness * (x - target) - damping * v) / mass;
    v += acceleration * dt;
    x += v * dt;
  }
  return [x, v];
}

/** A number that follows `target` with a spring, re-rendering on every animation frame. */
export function useSpring(
  target: number,
  config: SpringConfig,
  options: SpringOptions = {},
): number {
  const { immediate = false, precision = 0.01 } = options;
  const [value, setValue] = useState(target);
  const live = useRef({ position: target, velocity: 0 });
  const onRest = useRef(options.onRest);
  const { damping, stiffness, mass = 1 } = config;

  // Jumps are applied while rendering so that no frame shows the old value.
  if (immediate && value !== target) {
    setValue(target);
  }

  useEffect(() => {
    onRest.current = options.onRest;
  });

  useEffect(() => {
    const current = live.current;
    if (immediate || typeof requestAnimationFrame !== 'function') {
      current.position = target;
      current.velocity = 0;
      onRest.current?.();
      return;
    }
    if (current.position === target && current.velocity === 0) {
      return;
    }
    let frame = 0;
    let last: number | undefined;
    const tick = (now: number) => {
      const ms = last === undefined ? 16 : Math.min(MAX_FRAME_MS, now - last);
      last = now;
      const [x, v] = stepSpring(
        current.position,
        current.velocity,
        target,
        { damping, stiffness, mass },
        ms,
      );
      // Velocity is per second, hence the looser bound.
      const settled = Math.abs(x - target) < precision && Math.abs(v) < precision * 10;
      current.position = settled ? target : x;
      current.velocity = settled ? 0 : v;
      setValue(current.position);
      if (settled) {
        onRest.current?.();
      } else {
        frame = requestAnimationFrame(tick);
      }
    };
    frame = requestAnimationFrame(tick);
    return () => cancelAnimationFrame(frame);
  }, [target, immediate, precision, damping, stiffness, mass]);

  return immediate ? target : value;
}

/** Motion constants shared by the component kit. */
export const motion = {
  /** Slider, switch, segmented control, search field. */
  standardSpring: { damping: 100, stiffness: 1000, mass: 1 },
  sidebarSpring: { damping: 28, stiffness: 320, mass: 0.85 },
  easing: {
    default: 'cubic-bezier(0.16, 1, 0.3, 1)',
    in: 'cubic-bezier(0.4, 0, 1, 1)',
    out: 'cubic-bezier(0, 0, 0.2, 1)',
  },
} as const;

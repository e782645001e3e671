import { useLayoutEffect, useRef, useState, type CSSProperties, type KeyboardEvent } from 'react';
import { FONT_FAMILY, motion, useTheme } from '@/lib/theme';
import { withAlpha } from './color';
import { INPUT_MIN_HEIGHT, inputHeight } from './input-height';
import { ScrollArea } from './scroll-area';

export interface GrowingTextFieldProps {
  value: string;
  onChange: (value: string) => void;
  onKeyDown?: ((event: KeyboardEvent<HTMLTextAreaElement>) => void) | undefined;
  placeholder?: string | undefined;
  readOnly?: boolean | undefined;
  disabled?: boolean | undefined;
  spellCheck?: boolean | undefined;
}

const TEXT: CSSProperties = {
  fontFamily: FONT_FAMILY,
  fontSize: 14,
  lineHeight: '20px',
  whiteSpace: 'pre-wrap',
  overflowWrap: 'break-word',
  padding: 0,
  margin: 0,
  border: 'none',
};

/** A multi-line field whose height follows its content in whole 20 px lines, 40 to 200 px. */
export function GrowingTextField({
  value,
  onChange,
  onKeyDown,
  placeholder,
  readOnly = false,
  disabled = false,
  spellCheck = true,
}: GrowingTextFieldProps) {
  const { tokens } = useTheme();
  const [height, setHeight] = useState(INPUT_MIN_HEIGHT);
  // A hidden copy of the text, laid out at the field's width, gives the content height.
  const mirror = useRef<HTMLDivElement>(null);

  useLayoutEffect(() => {
    const content = mirror.current?.scrollHeight ?? 0;
    setHeight(value === '' ? INPUT_MIN_HEIGHT : inputHeight(content));
  }, [value]);

  return (
    <ScrollArea style={{ position: 'relative', maxHeight: 136 }}>
      <div
        ref={mirror}
        aria-hidden="true"
        style={{
          ...TEXT,
          position: 'absolute',
          visibility: 'hidden',
          left: 0,
          right: 0,
          top: 0,
          pointerEvents: 'none',
        }}
      >
        {/* The trailing space keeps a final empty line measurable. */}
        {`${value} `}
      </div>
      <textarea
        className="orlune-kit-field"
        value={value}
        placeholder={placeholder}
        aria-label={placeholder}
        readOnly={readOnly}
        disabled={disabled}
        spellCheck={spellCheck}
        onChange={(event) => onChange(event.target.value)}
        onKeyDown={onKeyDown}
        style={
          {
            ...TEXT,
            display: 'block',
            width: '100%',
            height,
            resize: 'none',
            overflow: 'hidden',
            background: 'transparent',
            color: tokens.labelsVibrant.primary,
            caretColor: tokens.controls.tint,
            cursor: readOnly || disabled ? 'not-allowed' : undefined,
            transition: `height 150ms ${motion.easing.default}`,
            '--orlune-placeholder': tokens.labelsVibrant.tertiary,
            '--orlune-selection': withAlpha(tokens.controls.tint, 0.3),
          } as CSSProperties
        }
      />
    </ScrollArea>
  );
}

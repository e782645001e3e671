import { useState } from 'react';
import { Button, BUTTON_SIZES } from '../button';
import type { ButtonVariant } from '../button-colors';
import { ButtonGroup } from '../button-group';
import { IconButton } from '../icon-button';
import { Search } from '../search';
import { SegmentedControl } from '../segmented-control';
import { Slider } from '../slider';
import { Switch } from '../switch';
import { GallerySection, Row } from './gallery-section';

const VARIANTS: ButtonVariant[] = [
  'neutral',
  'primary',
  'secondary',
  'destructive',
  'ghost',
  'ghost-neutral',
  'borderless',
];
const SIZES = Object.keys(BUTTON_SIZES) as (keyof typeof BUTTON_SIZES)[];

export function GalleryControls() {
  const [segment, setSegment] = useState('day');
  const [on, setOn] = useState(true);
  const [level, setLevel] = useState(3);
  const [ratio, setRatio] = useState(0.4);
  const [query, setQuery] = useState('');
  const [expandQuery, setExpandQuery] = useState('');
  const segments = [
    { value: 'day', label: 'Day' },
    { value: 'week', label: 'Week' },
    { value: 'month', label: 'Month' },
  ];

  return (
    <>
      <GallerySection title="Button">
        {VARIANTS.map((variant) => (
          <Row key={variant}>
            <Button variant={variant} title={variant} icon="Plus" />
            <Button variant={variant} title="Disabled" disabled />
            <Button variant={variant} title="Loading" loading />
            <Button variant={variant} icon="Settings" aria-label="Settings" rounded />
          </Row>
        ))}
        <Row>
          {SIZES.map((size) => (
            <Button key={size} size={size} variant="primary" title={`Size ${size}`} rounded />
          ))}
        </Row>
        <Button title="Full width" variant="secondary" fullWidth size="l" />
      </GallerySection>
      <GallerySection title="Icon button">
        <Row>
          <IconButton label="More" icon="Ellipsis" />
          <IconButton label="Copy" icon="Copy" iconSize={15} />
          <IconButton label="Disabled" icon="ChevronLeft" disabled />
        </Row>
      </GallerySection>
      <GallerySection title="Button group">
        {(['s', 'm', 'l'] as const).map((size) => (
          <ButtonGroup
            key={size}
            size={size}
            separators={size !== 's'}
            items={[
              { id: 'a', title: 'Copy', icon: 'Copy', variant: 'ghost-neutral' },
              { id: 'b', title: 'Retry', icon: 'RefreshCw', variant: 'ghost-neutral' },
              { id: 'c', title: 'More', icon: 'Ellipsis', variant: 'ghost-neutral' },
            ]}
          />
        ))}
        <ButtonGroup
          liquid
          items={[
            { id: 'a', title: 'Glass' },
            { id: 'b', title: 'Group', variant: 'primary' },
          ]}
        />
      </GallerySection>
      <GallerySection title="Segmented control">
        {(['s', 'm', 'l'] as const).map((size) => (
          <SegmentedControl
            key={size}
            size={size}
            segments={segments}
            value={segment}
            onChange={setSegment}
          />
        ))}
        <SegmentedControl
          variant="primary"
          fullWidth
          segments={segments}
          value={segment}
          onChange={setSegment}
        />
      </GallerySection>
      <GallerySection title="Switch">
        <Row>
          {(['small', 'medium', 'large'] as const).map((size) => (
            <Switch key={size} size={size} value={on} onValueChange={setOn} aria-label={size} />
          ))}
          <Switch value disabled aria-label="disabled" />
          <Switch value={false} disabled aria-label="disabled off" />
        </Row>
      </GallerySection>
      <GallerySection title="Slider">
        <Slider
          value={level}
          min={0}
          max={6}
          tracks
          showSizeLabels
          onValueChange={setLevel}
          aria-label="Steps"
        />
        <Slider value={ratio} onValueChange={setRatio} aria-label="Continuous" />
        <Slider value={0.6} disabled aria-label="Disabled" />
      </GallerySection>
      <GallerySection title="Search">
        {(['s', 'm', 'xl'] as const).map((size, index) => (
          <Search
            key={size}
            size={size}
            radius={(['default', 'rounded', 'pill'] as const)[index]}
            value={query}
            onChangeText={setQuery}
            placeholder={`Search (${size})`}
            clearLabel="Clear"
          />
        ))}
        <Search
          expandOnClick
          value={expandQuery}
          onChangeText={setExpandQuery}
          placeholder="Expand on click"
          clearLabel="Clear"
        />
      </GallerySection>
    </>
  );
}

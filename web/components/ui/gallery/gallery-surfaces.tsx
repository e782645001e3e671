import { useTheme } from '@/lib/theme';
import { Avatar, AVATAR_SIZES, type AvatarSize } from '../avatar';
import { Card } from '../card';
import { FilledGlyph, type FilledGlyphName } from '../filled-glyph';
import { GLASS_MATERIALS, type GlassMaterial } from '../glass-material';
import { GlassSurface } from '../glass-surface';
import { Icon, ICON_NAMES } from '../icon';
import { ScrollArea } from '../scroll-area';
import { Skeleton } from '../skeleton';
import { Spinner } from '../spinner';
import { StatusDot, type AccentName } from '../status-dot';
import { SunLoader } from '../sun-loader';
import { Text } from '../text';
import { Thumbnail } from '../thumbnail';
import { GallerySection, Row, samplePicture } from './gallery-section';

const GLYPHS: FilledGlyphName[] = ['wrench', 'running', 'done', 'failed', 'mcp'];
const DOTS: AccentName[] = ['primary', 'red', 'orange', 'yellow', 'blue', 'gray'];

export function GallerySurfaces() {
  const { tokens } = useTheme();
  return (
    <>
      <GallerySection title="Glass">
        <div
          style={{
            display: 'flex',
            flexWrap: 'wrap',
            gap: 12,
            padding: 12,
            borderRadius: 16,
            background: `url("${samplePicture(200)}") center / cover`,
          }}
        >
          {(Object.keys(GLASS_MATERIALS) as GlassMaterial[]).flatMap((material) =>
            (['regular', 'clear'] as const).map((effect) => (
              <GlassSurface
                key={material + effect}
                material={material}
                effect={effect}
                radius={16}
                contentStyle={{ padding: 10 }}
              >
                <Text variant="caption1" role="label">{`${material} ${effect}`}</Text>
              </GlassSurface>
            )),
          )}
        </div>
      </GallerySection>
      <GallerySection title="Icons">
        <Row>
          {ICON_NAMES.map((name) => (
            <Icon key={name} name={name} size={20} aria-label={name} />
          ))}
          {GLYPHS.map((name) => (
            <FilledGlyph key={name} name={name} color={tokens.labels.primary} />
          ))}
        </Row>
      </GallerySection>
      <GallerySection title="Card">
        <Card
          icon={<Icon name="Sparkles" size={28} color={tokens.accents.brand} />}
          title="Vertical card"
          description="Description of the card, running on for up to three lines before it is cut off."
          actions={[
            { id: 'go', title: 'Launch', variant: 'primary' },
            { id: 'info', title: 'Details' },
          ]}
          extra={<StatusDot />}
        />
        <Card
          orientation="horizontal"
          liquid
          icon={<Avatar src={samplePicture(30)} />}
          title="Horizontal glass card"
          description="Two lines of description at most in this orientation."
          actions={[
            { id: 'chat', icon: 'Send', title: 'Chat', variant: 'secondary' },
            { id: 'more', icon: 'Ellipsis', title: 'More' },
          ]}
        />
      </GallerySection>
      <GallerySection title="Avatar, status dot, thumbnail">
        <Row>
          {(Object.keys(AVATAR_SIZES) as AvatarSize[]).map((size, index) => (
            <Avatar
              key={size}
              size={size}
              shape={index % 2 ? 'square' : 'round'}
              shadow={index === 5}
              src={samplePicture(index * 30)}
            />
          ))}
        </Row>
        <Row>
          {DOTS.map((color) => (
            <StatusDot key={color} color={color} />
          ))}
          <Thumbnail src={samplePicture(280)} size={48} />
          <Thumbnail src={samplePicture(320)} size={72} radius={18} />
        </Row>
      </GallerySection>
      <GallerySection title="Skeleton, loaders">
        <Skeleton />
        <Skeleton height={40} width="60%" />
        <Row>
          {(['xs', 's', 'm', 'l'] as const).map((size) => (
            <SunLoader key={size} size={size} />
          ))}
          <Spinner size="small" />
          <Spinner />
        </Row>
      </GallerySection>
      <GallerySection title="Scroll area">
        <Row wrap={false}>
          {(['auto', 'always'] as const).map((bars) => (
            <ScrollArea
              key={bars}
              bars={bars}
              style={{
                height: 96,
                flex: 1,
                borderRadius: 8,
                background: tokens.fillsOpaque.quaternary,
                padding: 8,
              }}
            >
              {Array.from({ length: 12 }, (_, index) => (
                <Text
                  key={index}
                  variant="footnote"
                  role="secondary"
                  as="div"
                >{`${bars} · line ${index + 1}`}</Text>
              ))}
            </ScrollArea>
          ))}
        </Row>
      </GallerySection>
    </>
  );
}

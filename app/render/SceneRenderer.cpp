// One frame of drawing: the world per camera in sort order, then the canvases' graphics back to front.
//
// Engine screen space is pixels from the bottom-left corner, y up; the SDL output is y down and may be
// larger (a high-density window), so every point goes through Frame::Out.
#include "app/render/SceneRenderer.h"

#include "app/render/FontLibrary.h"
#include "app/render/Placeholder.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/io/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FindObjectsOfType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/scene/WorldPose.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasUpdateService.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/Image.h"
#include "engine/ui/canvas/RawImage.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/Text.h"
#include "engine/ui/canvas/TextMetrics.h"
#include "engine/world2d/Camera.h"
#include "engine/world2d/Grid.h"
#include "engine/world2d/RenderWorld.h"
#include "engine/world2d/SortKey.h"
#include "engine/world2d/SortingLayers.h"
#include "engine/world2d/SpriteLibrary.h"
#include "engine/world2d/SpriteRenderer.h"
#include "engine/world2d/TileLayer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace game {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

uint8_t Byte(float v) {
    // NaN and infinity become 0 first: clamp lets NaN through, and rounding that to an integer has
    // no defined result.
    return static_cast<uint8_t>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255));
}
SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}
// Weighs the channels by how bright they look and keeps alpha: pure red (1, 0, 0) becomes 0.299 in
// all three channels.
Color Greyed(Color c) {
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}
uint32_t Packed(SDL_Color c) {
    // Red goes in the top byte and alpha in the lowest: {255, 128, 0, 255} becomes 0xFF8000FF.
    // Quad passes this form to SoftwareCopy as the tint.
    return (uint32_t{c.r} << 24) | (uint32_t{c.g} << 16) | (uint32_t{c.b} << 8) | uint32_t{c.a};
}
// The material's name alone decides; a null material counts as not grey.
bool IsGrey(const engine::MaterialPtr& material) {
    return material && material->name == "Grey";
}
Shade ShadeOf(const engine::MaterialPtr& material) {
    return IsGrey(material) ? Shade::Grey : Shade::Normal;
}

// A part of a texture in 0..1 coordinates, v downwards as SDL's textures are.
struct Uv {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// The sprite's region inside its texture. Sprite rectangles count from the texture's lower-left corner;
// a region that does not fit the texture shows the whole texture (a sheet whose layout changed).
Uv RegionOf(const engine::Sprite& sprite, const CachedTexture& texture) {
    // A placeholder or drawn texture, or one without a size, is shown whole: the sprite's
    // rectangle is not applied to it.
    if (texture.placeholder || texture.drawn || texture.width <= 0 || texture.height <= 0) return {};
    const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    const Vector2 p = sprite.rectPosition, s = sprite.size;
    // The size test is negated so that NaN fails it too. An overhang of up to half a pixel on the
    // right and top is accepted.
    if (!(s.x > 0 && s.y > 0) || p.x < 0 || p.y < 0 || p.x + s.x > w + 0.5f || p.y + s.y > h + 0.5f)
        return {};
    // v is turned over here: a sprite 64 high at y = 0 of a texture 256 high gets v0 = 0.75 and v1
    // = 1, the bottom quarter.
    return {p.x / w, 1 - (p.y + s.y) / h, (p.x + s.x) / w, 1 - p.y / h};
}

// Output pixels along a picture's lower and left edges (corners as Quad takes them).
int EdgePixels(SDL_FPoint a, SDL_FPoint b) {
    const float d = std::hypot(b.x - a.x, b.y - a.y);
    // The cap at 1e6 keeps the rounded length well inside int; an edge without a finite length
    // counts as 0 pixels.
    return std::isfinite(d) ? static_cast<int>(std::lround(std::min(d, 1e6f))) : 0;
}

// The part [a, b] (0..1, y up) of a region, for fills.
Uv SubRegion(const Uv& r, float a0, float b0, float a1, float b1) {
    // b0 and b1 count upwards while v runs down, so the upper bound b1 gives the new v0. On a
    // whole texture b from 0.75 to 1 gives v from 0 to 0.25, the top quarter.
    return {r.u0 + (r.u1 - r.u0) * a0, r.v1 - (r.v1 - r.v0) * b1, r.u0 + (r.u1 - r.u0) * a1,
            r.v1 - (r.v1 - r.v0) * b0};
}

// Decodes UTF-8 for the advance sums in DrawText. A byte that cannot start a character, or a
// sequence cut off by the end of the string, gives U+FFFD and moves on by one byte, so decoding
// picks up again at the next byte and the loop ends for any input.
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int extra = b < 0x80             ? 0
                          : (b & 0xE0) == 0xC0 ? 1
                          : (b & 0xF0) == 0xE0 ? 2
                          : (b & 0xF8) == 0xF0 ? 3
                                               : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
        // bytes. The bytes 0xC3 0xA9 give 3, then 3 << 6 | 0x29 = 0xE9.
        char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// A radial fill's fan in the image's own units: its centre, and the angles (degrees) of its edges in
// sweep order, from the start through every rectangle corner inside the sweep to its end.
struct RadialFan {
    Vector2 centre;
    std::vector<float> angles;
};

// f is the filled share, above 0 as DrawRadialFill ensures. Angles run counter-clockwise from the
// x axis with y up, so a clockwise sweep is negative. Half of a square, clockwise from the bottom:
// start -90, sweep -180, corners at offsets 45 and 135, hence the angles -90, -135, -225, -270,
// which enclose the left half.
RadialFan RadialFanOf(const engine::Image& image, const Rect& drawn, float f) {
    float span = 360, start = 0;
    Vector2 centre = drawn.center();
    const int origin = image.fillOrigin;
    const auto method = image.fillMethod;
    if (method == engine::Image::FillMethod::Radial360) {
        static const float kStarts[4] = {-90, 0, 90, 180}; // bottom, right, top, left
        // The clamp keeps an origin outside 0..3 from indexing past the table.
        start = kStarts[std::clamp(origin, 0, 3)];
    } else if (method == engine::Image::FillMethod::Radial180) {
        span = 180;
        static const float kStarts[4] = {180, 90, 0, 270}; // along the edge, clockwise over the far side
        static const Vector2 kCentres[4] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
        const int o = std::clamp(origin, 0, 3);
        start = kStarts[o];
        centre = {drawn.x + drawn.width * kCentres[o].x, drawn.y + drawn.height * kCentres[o].y};
        if (!image.fillClockwise) start -= 180;
    } else {
        span = 90;
        static const float kStarts[4] = {90, 0, 270, 180}; // bottom-left, top-left, top-right, bottom-right
        static const Vector2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const int o = std::clamp(origin, 0, 3);
        start = kStarts[o];
        centre = {drawn.x + drawn.width * kCorners[o].x, drawn.y + drawn.height * kCorners[o].y};
        // Counter-clockwise starts at the other end of the same quarter: from the bottom-left
        // corner the clockwise sweep runs from 90 to 0, this one from 0 to 90.
        if (!image.fillClockwise) start -= 90;
    }
    const float sweep = span * f * (image.fillClockwise ? -1.0f : 1.0f);
    std::vector<float> angles{start};
    const Vector2 corners[4] = {{drawn.xMin(), drawn.yMin()},
                                {drawn.xMax(), drawn.yMin()},
                                {drawn.xMax(), drawn.yMax()},
                                {drawn.xMin(), drawn.yMax()}};
    for (const Vector2 c : corners) {
        const Vector2 d = c - centre;
        // A quarter fill's centre is itself a corner. It has no direction from the centre, so it
        // adds no edge to the fan.
        if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f) continue;
        float a = std::atan2(d.y, d.x) * 180 / static_cast<float>(std::numbers::pi);
        // Express the corner's angle as an offset along the sweep direction from the start.
        float offset = (a - start) * (sweep < 0 ? -1.0f : 1.0f);
        // The inner fmod can stay negative; adding 360 and taking it again brings the offset into
        // 0..360, so -45 becomes 315.
        offset = std::fmod(std::fmod(offset, 360.0f) + 360.0f, 360.0f);
        // Strictly between the ends: start and end are added on their own, and a corner lying on
        // one of them would only repeat that edge.
        if (offset > 0 && offset < std::fabs(sweep))
            angles.push_back(start + offset * (sweep < 0 ? -1.0f : 1.0f));
    }
    angles.push_back(start + sweep);
    // Start and end stay where they are. The corners between them were found in rectangle order
    // and are put in sweep order here, rising for a positive sweep and falling for a negative one;
    // out of order, the fan's triangles would overlap.
    std::sort(angles.begin() + 1, angles.end() - 1, [&](float a, float b) { return (a - b) * sweep < 0; });
    return {centre, std::move(angles)};
}

} // namespace

// The state of one Draw: output size, scale from engine pixels, and the drawing helpers.
class SceneRenderer::Frame {
public:
    explicit Frame(SceneRenderer& owner)
        : owner_(owner)
        , r_(owner.renderer_) {
        // The sizes are read once, so a Frame is good for one Draw and does not follow a later
        // resize. A screen 1280 wide on an output 2560 wide gives sx_ = 2.
        SDL_GetRendererOutputSize(r_, &w_, &h_);
        sx_ = static_cast<float>(w_) / static_cast<float>(engine::Screen::width());
        sy_ = static_cast<float>(h_) / static_cast<float>(engine::Screen::height());
        // Untextured drawing, such as plain fills, tile rims and the skeleton's progress bar,
        // mixes with what lies below by its alpha only in this mode.
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    }

    // y is turned over against the output's height, after scaling: with an output 1440 high and
    // sy_ = 2, screen y 100 lands at 1440 - 200 = 1240.
    SDL_FPoint Out(Vector2 screen) const { return {screen.x * sx_, static_cast<float>(h_) - screen.y * sy_}; }
    // World points are projected from the plane z = 0; which piece covers which is settled by the
    // sort in DrawWorld, not here.
    SDL_FPoint WorldOut(const engine::Camera& camera, Vector2 world) const {
        const Vector3 s = camera.WorldToScreenPoint(Vector3(world.x, world.y, 0));
        return Out({s.x, s.y});
    }
    // A point of the canvas being drawn: screen pixels, or world units seen through the camera that
    // draws the world canvas.
    SDL_FPoint CanvasOut(Vector2 p) const { return canvasCamera_ ? WorldOut(*canvasCamera_, p) : Out(p); }

    // Alpha is forced to 255, so a background colour with a lower alpha still clears to an opaque
    // picture.
    void Clear(Color c) {
        const SDL_Color s = ToSdl(c);
        SDL_SetRenderDrawColor(r_, s.r, s.g, s.b, 255);
        SDL_RenderClear(r_);
    }

    // What every camera may draw, gathered once per frame.
    void Gather();
    void DrawWorld(const engine::Camera& camera);
    void DrawCanvases();

private:
    void DrawGraphic(const engine::Graphic& graphic);
    void DrawWorldCanvas(const engine::Camera& camera, const engine::WorldCanvasPiece& piece);
    // Masks clip both the renderer and the straight copies into the software target.
    void SetClip(const SDL_Rect* area) {
        // Null lifts the clip. Quad's blits bypass the renderer, so the renderer's clip alone
        // would let them show outside the mask.
        SDL_RenderSetClipRect(r_, area);
        if (owner_.target_ != nullptr) SDL_SetClipRect(owner_.target_, area);
    }
    // Corners in output space: lower-left, lower-right, upper-right, upper-left of the picture.
    void Quad(const CachedTexture* texture, const SDL_FPoint p[4], const Uv& uv, Color color);
    void Polygon(const CachedTexture* texture, const std::vector<SDL_FPoint>& points,
                 const std::vector<SDL_FPoint>& uvs, Color color); // a fan around points[0]
    void DrawSprite(const engine::Camera& camera, const engine::SpriteRenderer& sprite);
    void DrawTiles(const engine::Camera& camera, const engine::TileLayer& layer, const engine::Bounds& view);
    void DrawSkeleton(const engine::Camera& camera, const engine::SkeletonAnimation& skeleton);
    void DrawParticles(const engine::Camera& camera, const engine::ParticleSystem& particles);
    // What an image draws with: its rectangle in its own units, its texture and the part of it shown.
    struct ImagePaint {
        // Held by reference: a paint is good only during the DrawImage call that built it.
        const engine::Image& image;
        Rect drawn;
        const CachedTexture* texture;
        Uv region;
        Color color;
    };
    void DrawImage(const engine::Image& image);
    void DrawSlicedImage(const ImagePaint& paint, const engine::Sprite& sprite);
    void DrawTiledImage(const ImagePaint& paint, Vector2 tile);
    void DrawStretchedImage(const ImagePaint& paint);
    void DrawRadialFill(const ImagePaint& paint);
    void DrawRawImage(const engine::RawImage& image);
    void DrawText(const engine::Text& text);
    std::array<SDL_FPoint, 4> RectOut(const engine::Graphic& graphic, const Rect& local) const;

    SceneRenderer& owner_;
    SDL_Renderer* r_;
    std::vector<engine::Renderer*> renderers_;
    std::vector<engine::TileLayer*> tileLayers_;
    std::vector<engine::ParticleSystem*> particles_;
    std::vector<const engine::WorldCanvasPiece*> worldCanvases_;
    int w_ = 0, h_ = 0;
    float sx_ = 1, sy_ = 1;
    // While a world canvas draws: its camera, and the engine pixels per world unit it shows.
    const engine::Camera* canvasCamera_ = nullptr;
    // DrawText multiplies this into the font scale; the 1 outside DrawWorldCanvas leaves texts of
    // screen canvases as they are.
    float canvasUnit_ = 1;
};

// Takes one of four ways: a plain fill, a straight copy into the software target, a renderer copy
// with turn and flips, or two triangles for skewed corners and turned rectangles without a
// texture. Mirroring is carried by the corners alone: a caller that swaps left and right gets a
// mirrored picture, without a separate flag.
void SceneRenderer::Frame::Quad(const CachedTexture* texture, const SDL_FPoint p[4], const Uv& uv,
                                Color color) {
    const SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    const float ex = p[1].x - p[0].x, ey = p[1].y - p[0].y; // along the picture's lower edge
    const float fx = p[3].x - p[0].x, fy = p[3].y - p[0].y; // up its left edge
    const float w = std::hypot(ex, ey), h = std::hypot(fx, fy);
    // Negated so that NaN lengths are dropped together with edges of no length; w and h scale the
    // right-angle test below.
    if (!(w > 0 && h > 0)) return;
    // Rectangles, turned or not, are blits: much cheaper than triangles for the software renderer, and
    // exact where its triangle path would take a turned rectangle for an unturned one.
    if (std::fabs(ex * fx + ey * fy) <= 1e-3f * w * h) {
        // A sprite flipped in x has ex < 0 and fy < 0, so the first product is positive and the
        // picture counts as mirrored.
        const bool mirrored = ex * fy - ey * fx > 0; // output y runs down: an unmirrored picture gives < 0
        // A mirrored picture is drawn as a horizontal flip plus a turn, so the angle is measured
        // along the reversed lower edge. Flipped in x this gives a flip at 0 degrees; flipped in y
        // it gives a flip at 180 degrees, which is the same as upside down.
        double angle = mirrored ? std::atan2(-ey, -ex) : std::atan2(ey, ex);
        angle *= 180 / std::numbers::pi;
        // Snaps rounding noise to exactly 0, which the plain fill and the straight copy below test
        // for.
        if (std::fabs(angle) < 1e-3) angle = 0;
        const float cx = (p[0].x + p[2].x) / 2, cy = (p[0].y + p[2].y) / 2;
        // With no centre passed, SDL turns a copy around the middle of dst, so the unturned
        // rectangle is laid around the middle of the picture.
        const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
        if (texture == nullptr && angle == 0) {
            SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(r_, &dst);
            return;
        }
        if (texture != nullptr) {
            const float tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
            // Swapped u bounds are a mirror of their own, and two mirrors cancel, hence the !=.
            // Mirrored corners need no part in flipV because the angle already covers them.
            const bool flipH = mirrored != (uv.u0 > uv.u1), flipV = uv.v0 > uv.v1;
            const float su0 = std::min(uv.u0, uv.u1), su1 = std::max(uv.u0, uv.u1);
            const float sv0 = std::min(uv.v0, uv.v1), sv1 = std::max(uv.v0, uv.v1);
            // Both edges are rounded and the size is taken from the results, so neighbouring
            // pieces of one texture, such as those of a sliced image, meet on the same texel.
            // Rounding position and size separately could leave a gap or an overlap.
            SDL_Rect src{static_cast<int>(std::lround(su0 * tw)), static_cast<int>(std::lround(sv0 * th)), 0,
                         0};
            // A thin slice may round to nothing; it still shows one texel.
            src.w = std::max(1, static_cast<int>(std::lround(su1 * tw)) - src.x);
            src.h = std::max(1, static_cast<int>(std::lround(sv1 * th)) - src.y);
            if (owner_.target_ != nullptr && angle == 0) {
                // Whole pixels on both edges, so the copy is exactly the size drawn and needs no scaling.
                const int x0 = static_cast<int>(std::lround(dst.x)),
                          x1 = static_cast<int>(std::lround(dst.x + dst.w));
                const int y0 = static_cast<int>(std::lround(dst.y)),
                          y1 = static_cast<int>(std::lround(dst.y + dst.h));
                // A picture wholly outside the output, or one that rounds to no pixels, ends here
                // before a scaled copy is asked for.
                if (x1 <= 0 || y1 <= 0 || x0 >= w_ || y0 >= h_ || x1 <= x0 || y1 <= y0) return;
                // When no copy is returned, the picture falls through to the renderer's own path
                // below.
                if (SDL_Surface* copy = owner_.textures_.SoftwareCopy(
                        *texture, src.x, src.y, src.w, src.h, x1 - x0, y1 - y0, flipH, flipV, Packed(c))) {
                    SDL_RenderFlush(r_); // what the renderer queued lies below this picture
                    SDL_Rect at{x0, y0, x1 - x0, y1 - y0};
                    SDL_BlitSurface(copy, nullptr, owner_.target_, &at);
                    return;
                }
            }
            int flip = SDL_FLIP_NONE;
            if (flipH) flip |= SDL_FLIP_HORIZONTAL;
            if (flipV) flip |= SDL_FLIP_VERTICAL;
            // A cached texture is shared by everything that shows it and keeps its last mods, so
            // both are set before each copy; otherwise the tint of the previous user would show
            // here.
            SDL_SetTextureColorMod(texture->texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture->texture, c.a);
            SDL_RenderCopyExF(r_, texture->texture, &src, &dst, angle, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            return;
        }
    }
    // The corners start at the lower left while v runs down, so the two lower ones get v1.
    const SDL_FPoint tex[4] = {{uv.u0, uv.v1}, {uv.u1, uv.v1}, {uv.u1, uv.v0}, {uv.u0, uv.v0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = SDL_Vertex{p[i], c, tex[i]};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    if (texture != nullptr) {
        SDL_SetTextureColorMod(texture->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture->texture, 255);
    }
    SDL_RenderGeometry(r_, texture ? texture->texture : nullptr, v, 4, kIndices, 6);
}

// Triangles are (0, i, i + 1): five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4). The whole
// outline has to be in straight sight of points[0], or triangles would overlap. Points without a
// uv get (0, 0), so an untextured caller can pass an empty list.
void SceneRenderer::Frame::Polygon(const CachedTexture* texture, const std::vector<SDL_FPoint>& points,
                                   const std::vector<SDL_FPoint>& uvs, Color color) {
    if (points.size() < 3) return;
    const SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    std::vector<SDL_Vertex> v;
    v.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        v.push_back({points[i], c, i < uvs.size() ? uvs[i] : SDL_FPoint{0, 0}});
    std::vector<int> indices;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    }
    if (texture != nullptr) {
        SDL_SetTextureColorMod(texture->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture->texture, 255);
    }
    SDL_RenderGeometry(r_, texture ? texture->texture : nullptr, v.data(), static_cast<int>(v.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

// ---- World ------------------------------------------------------------------------------------

void SceneRenderer::Frame::Gather() {
    auto& engine = engine::Engine::Current();
    renderers_ = engine.Service<engine::RenderWorld>().renderers();
    tileLayers_ = engine.FindObjectsOfType<engine::TileLayer>();
    particles_ = engine.FindObjectsOfType<engine::ParticleSystem>();
    worldCanvases_.clear();
    // The pieces are kept by address, so the service's list must not change or move before the
    // last camera has drawn.
    for (const engine::WorldCanvasPiece& piece : engine::CanvasUpdateService::Current().WorldCanvases())
        worldCanvases_.push_back(&piece);
}

// Collects what this camera can see from four sources and sorts it into a single back-to-front
// list, so that sprites, tile layers, skeletons, particles and world canvases can cover one
// another. The kind stored with each piece tells the switch below which type its static_cast may
// use; a kind that did not match its pointer would be undefined behaviour.
void SceneRenderer::Frame::DrawWorld(const engine::Camera& camera) {
    enum class Kind { Sprite, Tiles, Skeleton, Particles, Canvas };
    struct Piece {
        engine::SortKey key;
        Kind kind;
        const engine::Component* component;
        const engine::WorldCanvasPiece* canvas;
    };
    std::vector<Piece> pieces;
    const engine::Bounds view = camera.ViewBounds();
    pieces.reserve(renderers_.size());
    for (engine::Renderer* r : renderers_) {
        // Cheap state tests come first; bounds() is asked only of renderers that are active, have
        // content and lie on a layer the camera sees.
        if (!r->isActiveAndEnabled() || r->IsMarkedForDestroy() || !r->HasContent()) continue;
        if (!camera.Sees(r->gameObject()->layer()) || !view.Intersects2D(r->bounds())) continue;
        // A renderer that is neither a sprite nor a skeleton adds no piece.
        if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(r)) {
            pieces.push_back({engine::SortKey::ForRenderer(*r), Kind::Sprite, sprite, nullptr});
        } else if (const auto* skeleton = dynamic_cast<const engine::SkeletonAnimation*>(r)) {
            if (skeleton->rendererEnabled())
                pieces.push_back({engine::SortKey::ForRenderer(*r), Kind::Skeleton, skeleton, nullptr});
        }
    }
    // A layer gets no box test as a whole; DrawTiles tests it cell by cell against the view.
    for (const engine::TileLayer* layer : tileLayers_) {
        if (!layer->isActiveAndEnabled() || layer->tileCount() == 0 ||
            !camera.Sees(layer->gameObject()->layer()))
            continue;
        engine::SortKey key = engine::SortKey::ForObject(*layer->gameObject());
        // ForObject gets only the game object, so the key's last entry is replaced by the sorting
        // layer and order set on the tile layer itself.
        key.path.back() = {engine::SortingLayers::IndexOf(layer->sortingLayerName), layer->sortingOrder};
        pieces.push_back({std::move(key), Kind::Tiles, layer, nullptr});
    }
    for (const engine::ParticleSystem* particles : particles_) {
        // Particles are picked by state and layer alone, without a box test, so a playing system
        // counts as a marker even outside the view.
        if (!particles->isActiveAndEnabled() || !particles->isPlaying()) continue;
        if (!camera.Sees(particles->gameObject()->layer())) continue;
        pieces.push_back(
            {engine::SortKey::ForObject(*particles->gameObject()), Kind::Particles, particles, nullptr});
    }
    for (const engine::WorldCanvasPiece* canvas : worldCanvases_) {
        // Off this camera's view a world canvas costs one box test.
        const engine::GameObject& go = *canvas->canvas->gameObject();
        if (!canvas->hasArea || !camera.Sees(go.layer())) continue;
        const Rect& a = canvas->area;
        if (!view.Intersects2D(engine::Bounds({a.center().x, a.center().y, 0}, {a.width, a.height, 0})))
            continue;
        pieces.push_back(
            {engine::SortKey::ForPiece(go, canvas->canvas->sortingLayerName, canvas->canvas->sortingOrder),
             Kind::Canvas, canvas->canvas, canvas});
    }
    // a goes first when b is in front of it, which gives back to front. Because the sort is
    // stable, equal keys keep the order of collection: renderers, tile layers, particles,
    // canvases.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return engine::SortKey::InFront(b.key, a.key); });

    for (const Piece& piece : pieces) {
        switch (piece.kind) {
        case Kind::Sprite:
            DrawSprite(camera, *static_cast<const engine::SpriteRenderer*>(piece.component));
            break;
        case Kind::Tiles:
            DrawTiles(camera, *static_cast<const engine::TileLayer*>(piece.component), view);
            break;
        case Kind::Skeleton:
            DrawSkeleton(camera, *static_cast<const engine::SkeletonAnimation*>(piece.component));
            break;
        case Kind::Particles:
            DrawParticles(camera, *static_cast<const engine::ParticleSystem*>(piece.component));
            break;
        case Kind::Canvas:
            DrawWorldCanvas(camera, *piece.canvas);
            break;
        }
    }
}

// The sprite must be set, as it is dereferenced at once; DrawWorld passes only renderers that
// report content.
void SceneRenderer::Frame::DrawSprite(const engine::Camera& camera, const engine::SpriteRenderer& sr) {
    const engine::Sprite& sprite = *sr.sprite;
    const engine::WorldPose pose = engine::WorldPose::Of(sr.transform());
    const Vector2 size = sprite.WorldSize();
    float l = -sprite.pivot.x * size.x, b = -sprite.pivot.y * size.y, r = l + size.x, t = b + size.y;
    // A flip mirrors the picture around its pivot, as the sprite's bounds do.
    if (sr.flipX) l = -l, r = -r;
    if (sr.flipY) b = -b, t = -t;
    // With pivot 0.25 and width 4, flipX turns l = -1, r = 3 into 1 and -3. Each corner keeps its
    // role in the picture, so p[0] now lies to the right of p[1], and Quad recognises the
    // mirroring from that.
    const Vector2 local[4] = {{l, b}, {r, b}, {r, t}, {l, t}};
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = WorldOut(camera, pose.Apply(local[i]));
    // The corners are projected first because ForSprite is told how many output pixels the picture
    // covers.
    const CachedTexture* texture = owner_.textures_.ForSprite(sprite, ShadeOf(sr.material),
                                                              EdgePixels(p[0], p[1]), EdgePixels(p[0], p[3]));
    if (texture == nullptr) return;
    // Grey takes both steps, a texture in the grey shade and a tint without colour; a coloured
    // tint would colour the grey picture again.
    const Color color = IsGrey(sr.material) ? Greyed(sr.color) : sr.color;
    Quad(texture, p, RegionOf(sprite, *texture), color);
    ++owner_.stats_.sprites;
}

void SceneRenderer::Frame::DrawTiles(const engine::Camera& camera, const engine::TileLayer& layer,
                                     const engine::Bounds& view) {
    const engine::Grid* grid = layer.layoutGrid();
    if (grid == nullptr) return; // a layer outside any grid has no place on screen
    const Vector3 cell = grid->cellSize;
    std::vector<engine::Vector2Int> cells = layer.TileCells();
    // Back to front: cells higher on the screen (larger x + y) are farther away.
    std::stable_sort(cells.begin(), cells.end(), [](engine::Vector2Int a, engine::Vector2Int b) {
        // Cells (0, 2) and (1, 1) share the sum 2, so the smaller x goes first; (0, 1) with the
        // sum 1 follows them and may cover both.
        return a.x + a.y != b.x + b.y ? a.x + a.y > b.x + b.y : a.x < b.x;
    });
    for (const engine::Vector2Int at : cells) {
        const engine::TilePtr tile = layer.GetTile(at);
        if (!tile) continue;
        const Vector3 bottom = grid->CellToWorld(at);
        // CellToWorld is used as the cell's lowest point, so the middle of the box lies half a
        // cell above it: a 2 x 1 cell at (0, 0) covers x from -1 to 1 and y from 0 to 1.
        const engine::Bounds box({bottom.x, bottom.y + cell.y / 2, 0}, {cell.x, cell.y, 0});
        if (!view.Intersects2D(box)) continue;
        const Color tint = tile->color * layer.color;
        // A sprite that resolves to no file is drawn as a coloured diamond, just like a tile
        // without a sprite.
        if (tile->sprite && !owner_.textures_.ResolveFile(*tile->sprite).empty()) {
            const engine::Sprite& sprite = *tile->sprite;
            const Vector3 centre = grid->GetCellCenterWorld(at);
            const Vector2 size = sprite.WorldSize();
            const float l = centre.x - sprite.pivot.x * size.x, b = centre.y - sprite.pivot.y * size.y;
            const SDL_FPoint p[4] = {WorldOut(camera, {l, b}), WorldOut(camera, {l + size.x, b}),
                                     WorldOut(camera, {l + size.x, b + size.y}),
                                     WorldOut(camera, {l, b + size.y})};
            const CachedTexture* texture = owner_.textures_.ForSprite(
                sprite, Shade::Normal, EdgePixels(p[0], p[1]), EdgePixels(p[0], p[3]));
            if (texture) Quad(texture, p, RegionOf(sprite, *texture), tint);
        } else {
            // The name is the tile's, not the cell's, so cells with the same tile get the same
            // colour.
            const std::string& name = tile->sprite ? tile->sprite->address : tile->name;
            const Color fill = Placeholder::ColorFor(name) * tint;
            const std::vector<SDL_FPoint> diamond = {
                WorldOut(camera, {bottom.x, bottom.y}),
                WorldOut(camera, {bottom.x + cell.x / 2, bottom.y + cell.y / 2}),
                WorldOut(camera, {bottom.x, bottom.y + cell.y}),
                WorldOut(camera, {bottom.x - cell.x / 2, bottom.y + cell.y / 2})};
            Polygon(nullptr, diamond, {}, fill);
            // A darker rim so neighbouring cells of one tile stay apart.
            const SDL_Color rim = ToSdl({fill.r * 0.75f, fill.g * 0.75f, fill.b * 0.75f, fill.a});
            SDL_SetRenderDrawColor(r_, rim.r, rim.g, rim.b, rim.a);
            // SDL does not close a run of lines, so the first corner is repeated at the end.
            const SDL_FPoint loop[5] = {diamond[0], diamond[1], diamond[2], diamond[3], diamond[0]};
            SDL_RenderDrawLinesF(r_, loop, 5);
        }
        // A visible cell counts whichever way it was drawn.
        ++owner_.stats_.tiles;
    }
}

void SceneRenderer::Frame::DrawSkeleton(const engine::Camera& camera,
                                        const engine::SkeletonAnimation& skeleton) {
    // SkeletonArt picks a frame or a still, which is placed by its pivot as a sprite is, with a
    // white tint that leaves its colours alone.
    if (const engine::SpritePtr art = owner_.SkeletonArt(skeleton)) {
        const engine::WorldPose pose = engine::WorldPose::Of(skeleton.transform());
        const Vector2 size = art->WorldSize();
        const float l = -art->pivot.x * size.x, b = -art->pivot.y * size.y;
        const Vector2 local[4] = {{l, b}, {l + size.x, b}, {l + size.x, b + size.y}, {l, b + size.y}};
        SDL_FPoint p[4];
        for (int i = 0; i < 4; ++i)
            p[i] = WorldOut(camera, pose.Apply(local[i]));
        if (const CachedTexture* texture = owner_.textures_.ForSprite(
                *art, Shade::Normal, EdgePixels(p[0], p[1]), EdgePixels(p[0], p[3]))) {
            Quad(texture, p, RegionOf(*art, *texture), Color::white());
        }
        ++owner_.stats_.markers;
        return;
    }
    // Without art the stand-in has no mesh: its extent as a labelled placeholder and the current
    // animation's progress.
    const engine::Bounds box = skeleton.bounds();
    const Vector3 lo = box.min(), hi = box.max();
    const SDL_FPoint p[4] = {WorldOut(camera, {lo.x, lo.y}), WorldOut(camera, {hi.x, lo.y}),
                             WorldOut(camera, {hi.x, hi.y}), WorldOut(camera, {lo.x, hi.y})};
    // Whole output pixels, for the placeholder's size and again for the progress bar.
    const int w = static_cast<int>(std::lround(std::fabs(p[1].x - p[0].x)));
    const int h = static_cast<int>(std::lround(std::fabs(p[0].y - p[3].y)));
    if (const CachedTexture* texture = owner_.textures_.ForPlaceholder(
            "Skeletons/" + skeleton.skeleton().data()->name, w, h, Shade::Normal)) {
        Quad(texture, p, {}, Color::white());
    }
    // Only an entry with a positive duration gets a bar; progress is divided by it.
    if (const auto entry = skeleton.animationState().GetCurrent(0); entry && entry->duration() > 0) {
        // Clamped, so a time past the duration shows a full bar and not one longer than the box.
        const float done =
            static_cast<float>(std::clamp(entry->animationTime() / entry->duration(), 0.0, 1.0));
        const float barHeight = std::max(3.0f, static_cast<float>(h) / 16);
        // For a box of 200 x 160 pixels a quarter through its animation, the bar is 50 wide and 10
        // high. It starts at the left and stands on the lower edge, as output y runs down.
        const SDL_FRect bar{p[3].x, p[0].y - barHeight, static_cast<float>(w) * done, barHeight};
        SDL_SetRenderDrawColor(r_, 255, 255, 255, 200);
        SDL_RenderFillRectF(r_, &bar);
    }
    ++owner_.stats_.markers;
}

void SceneRenderer::Frame::DrawParticles(const engine::Camera& camera,
                                         const engine::ParticleSystem& particles) {
    // A ring of dots that turns once per main duration; dimmer once emission stopped.
    const Vector3 at = particles.transform().position();
    // A scale of NaN or infinity counts as 1, since the dots would otherwise have no usable
    // position.
    const float radius = 0.3f * (std::isfinite(particles.scale) ? particles.scale : 1.0f);
    const double period = particles.duration > 0 ? particles.duration : 1;
    // Whole turns are dropped before the value becomes a float, so precision does not fade as time
    // grows. Time 7.5 with a period of 3 is 2.5 turns, which leaves half a turn, pi.
    const float turn = static_cast<float>(std::fmod(particles.time() / period, 1.0) * 2 * std::numbers::pi);
    Color color = Placeholder::ColorFor(particles.gameObject()->name());
    color.a = particles.isEmitting() ? 0.9f : 0.4f;
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    for (int i = 0; i < 8; ++i) {
        const float a = turn + static_cast<float>(i) * static_cast<float>(std::numbers::pi) / 4;
        const SDL_FPoint p = WorldOut(camera, {at.x + radius * std::cos(a), at.y + radius * std::sin(a)});
        // A dot is 6 output pixels wide at any zoom; only the ring's radius follows the camera.
        const SDL_FRect dot{p.x - 3, p.y - 3, 6, 6};
        SDL_RenderFillRectF(r_, &dot);
    }
    ++owner_.stats_.markers;
}

// ---- Canvases ---------------------------------------------------------------------------------

std::array<SDL_FPoint, 4> SceneRenderer::Frame::RectOut(const engine::Graphic& graphic,
                                                        const Rect& local) const {
    // Each corner goes through the transform by itself, so turning, scaling and mirroring of the
    // graphic all reach Quad through the corners. Their order is the one Quad expects; another
    // order would turn or mirror the picture.
    const engine::Transform& t = graphic.transform();
    const Vector2 corners[4] = {{local.xMin(), local.yMin()},
                                {local.xMax(), local.yMin()},
                                {local.xMax(), local.yMax()},
                                {local.xMin(), local.yMax()}};
    std::array<SDL_FPoint, 4> out;
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = CanvasOut(t.TransformPoint(Vector3(corners[i])).XY());
    return out;
}

void SceneRenderer::Frame::DrawCanvases() {
    // canvasCamera_ is null at this point, so CanvasOut takes the points of these graphics as
    // screen pixels.
    for (const engine::DrawnGraphic& drawn : engine::CanvasUpdateService::Current().GraphicsInDrawOrder())
        DrawGraphic(*drawn.graphic);
}

void SceneRenderer::Frame::DrawWorldCanvas(const engine::Camera& camera,
                                           const engine::WorldCanvasPiece& piece) {
    canvasCamera_ = &camera;
    // Measures how far a step of one world unit upwards moves on the screen: a camera that shows
    // 10 units over 720 pixels gives 72.
    const Vector3 a = camera.WorldToScreenPoint({0, 0, 0}), b = camera.WorldToScreenPoint({0, 1, 0});
    canvasUnit_ = b.y - a.y;
    for (const engine::DrawnGraphic& drawn : piece.graphics)
        DrawGraphic(*drawn.graphic);
    // The same Frame goes on to other cameras and to the screen canvases. Left set, these two
    // would send the screen canvases through this camera and scale their texts by its zoom.
    canvasCamera_ = nullptr;
    canvasUnit_ = 1;
}

void SceneRenderer::Frame::DrawGraphic(const engine::Graphic& graphic) {
    if (!graphic.IsVisible()) return;
    const auto clip = graphic.ClipRect();
    if (clip) {
        // The mask's rectangle in the canvas's units, to output pixels (cameras do not turn).
        const SDL_FPoint lo = CanvasOut({clip->xMin(), clip->yMin()});
        const SDL_FPoint hi = CanvasOut({clip->xMax(), clip->yMax()});
        // Rounding outwards keeps the pixels a mask covers only in part: 10.4..20.2 becomes
        // 10..21. min and max are needed because output y runs down, which makes lo.y the larger
        // of the two.
        const float x0 = std::floor(std::min(lo.x, hi.x)), x1 = std::ceil(std::max(lo.x, hi.x));
        const float y0 = std::floor(std::min(lo.y, hi.y)), y1 = std::ceil(std::max(lo.y, hi.y));
        const SDL_Rect area{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                            static_cast<int>(y1 - y0)};
        // An empty mask hides the whole graphic. Returning before SetClip means there is no clip
        // to undo.
        if (area.w <= 0 || area.h <= 0) return;
        SetClip(&area);
    }
    if (const auto* image = dynamic_cast<const engine::Image*>(&graphic))
        DrawImage(*image);
    else if (const auto* raw = dynamic_cast<const engine::RawImage*>(&graphic))
        DrawRawImage(*raw);
    else if (const auto* text = dynamic_cast<const engine::Text*>(&graphic))
        DrawText(*text);
    // The functions above have early returns of their own, so the clip is lifted here, on the one
    // path they share; left set, it would cut the next graphic too.
    if (clip) SetClip(nullptr);
}

// Asks for a texture that suits the size shown, then picks the way of drawing by type. A sliced or
// tiled image that lacks what its type needs, such as borders, a size or a texture, is stretched
// instead. Without a sprite the texture is null and the shape is filled with the plain colour.
void SceneRenderer::Frame::DrawImage(const engine::Image& image) {
    const Color color = IsGrey(image.material) ? Greyed(image.DrawColor()) : image.DrawColor();
    if (color.a <= 0) return;
    const Rect drawn = image.DrawnRect();
    if (!(drawn.width > 0 && drawn.height > 0)) return;
    const engine::Sprite* sprite = image.sprite.get().get();
    const auto whole = RectOut(image, drawn);
    int shownWidth = EdgePixels(whole[0], whole[1]), shownHeight = EdgePixels(whole[0], whole[3]);
    const bool ownSize = sprite && sprite->size.x > 0 && sprite->size.y > 0;
    const bool sliced = image.type == engine::Image::Type::Sliced && ownSize &&
                        (sprite->border.horizontal() > 0 || sprite->border.vertical() > 0);
    // These types repeat or keep parts of the picture at its own size, so the size asked for is
    // that of one picture and not of the rectangle. A sprite 64 wide in a rectangle 200 units wide
    // that covers 400 pixels asks for 64 * 400 / 200 = 128.
    if (ownSize && (sliced || image.type == engine::Image::Type::Tiled)) {
        // Tiles and the kept edges of a sliced picture show at the picture's own size in canvas units.
        shownWidth =
            static_cast<int>(std::lround(sprite->size.x * static_cast<float>(shownWidth) / drawn.width));
        shownHeight =
            static_cast<int>(std::lround(sprite->size.y * static_cast<float>(shownHeight) / drawn.height));
    }
    const CachedTexture* texture =
        sprite ? owner_.textures_.ForSprite(*sprite, ShadeOf(image.material), shownWidth, shownHeight)
               : nullptr;
    const ImagePaint paint{image, drawn, texture, texture ? RegionOf(*image.sprite, *texture) : Uv{}, color};
    ++owner_.stats_.graphics;

    const auto method = image.fillMethod;
    // A placeholder is made as one whole shape, which the sprite's borders do not fit, so it is
    // stretched.
    if (sliced && texture && !texture->placeholder)
        DrawSlicedImage(paint, *sprite);
    else if (image.type == engine::Image::Type::Tiled && texture && image.sprite->size.x > 0 &&
             image.sprite->size.y > 0)
        DrawTiledImage(paint, image.sprite->size);
    else if (image.type != engine::Image::Type::Filled || method == engine::Image::FillMethod::Horizontal ||
             method == engine::Image::FillMethod::Vertical)
        DrawStretchedImage(paint);
    else
        DrawRadialFill(paint);
}

void SceneRenderer::Frame::DrawSlicedImage(const ImagePaint& paint, const engine::Sprite& sprite) {
    // Nine pieces: the corners at their own size, the edges stretched along, the middle both ways.
    const Rect& drawn = paint.drawn;
    const engine::RectOffset& border = sprite.border;
    const Vector2 size = sprite.size;
    // Borders that do not fit shrink together: 20 + 20 in a width of 30 gives 0.75, so each side
    // takes 15 and the middle column is left with no width. The 1e-3 stands in for missing
    // borders, which would divide by zero.
    const float across = std::min(1.0f, drawn.width / std::max(border.horizontal(), 1e-3f));
    const float up = std::min(1.0f, drawn.height / std::max(border.vertical(), 1e-3f));
    const float xs[4] = {drawn.xMin(), drawn.xMin() + border.left * across,
                         drawn.xMax() - border.right * across, drawn.xMax()};
    const float ys[4] = {drawn.yMin(), drawn.yMin() + border.bottom * up, drawn.yMax() - border.top * up,
                         drawn.yMax()};
    // The shares of the texture are not shrunk by across and up: a border of 16 in a sprite 64
    // wide stays 0.25 however narrow it is drawn, so a squeezed corner is scaled and not cut off.
    const float us[4] = {0, border.left / size.x, 1 - border.right / size.x, 1};
    const float vs[4] = {0, border.bottom / size.y, 1 - border.top / size.y, 1};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const float w = xs[column + 1] - xs[column], h = ys[row + 1] - ys[row];
            // A side without a border, or a middle that was squeezed out, leaves pieces with no
            // area.
            if (!(w > 0 && h > 0)) continue;
            const auto p = RectOut(paint.image, Rect{xs[column], ys[row], w, h});
            Quad(paint.texture, p.data(),
                 SubRegion(paint.region, us[column], vs[row], us[column + 1], vs[row + 1]), paint.color);
        }
    }
}

void SceneRenderer::Frame::DrawTiledImage(const ImagePaint& paint, Vector2 tile) {
    // The picture repeats at its own pixel size from the lower-left corner; the last row and column
    // show only the part that fits. (Sliced images stretch: sprites carry no borders to keep.)
    const Rect& drawn = paint.drawn;
    const float tw = tile.x, th = tile.y;
    const int columns = static_cast<int>(std::ceil(drawn.width / tw)),
              rows = static_cast<int>(std::ceil(drawn.height / th));
    // The product is taken in 64 bits, since two large counts could overflow an int before the
    // comparison.
    if (static_cast<int64_t>(columns) * rows > 10000) return; // a runaway rectangle is not drawn tile by tile
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const float x = drawn.x + static_cast<float>(column) * tw,
                        y = drawn.y + static_cast<float>(row) * th;
            // In a width of 100 with tiles of 30 the fourth column starts at 90 and is 10 wide; w
            // / tw then takes the left third of the texture, so the picture is cut and not
            // squeezed.
            const float w = std::min(tw, drawn.xMax() - x), h = std::min(th, drawn.yMax() - y);
            const auto p = RectOut(paint.image, Rect{x, y, w, h});
            Quad(paint.texture, p.data(), SubRegion(paint.region, 0, 0, w / tw, h / th), paint.color);
        }
    }
}

void SceneRenderer::Frame::DrawStretchedImage(const ImagePaint& paint) {
    // The whole picture over the rectangle, or the part a horizontal or vertical fill shows.
    const engine::Image& image = paint.image;
    const Uv& region = paint.region;
    Uv uv = region;
    // Only the part of the texture is chosen here; the corners come from DrawnRect as they are.
    // With f = 0.25 a fill from the right takes the last quarter of the region in u, and one from
    // the top takes its upper quarter.
    if (image.type == engine::Image::Type::Filled) {
        const float f = image.fillAmount();
        if (image.fillMethod == engine::Image::FillMethod::Horizontal) {
            uv = image.fillOrigin == engine::Image::Right ? SubRegion(region, 1 - f, 0, 1, 1)
                                                          : SubRegion(region, 0, 0, f, 1);
        } else {
            uv = image.fillOrigin == engine::Image::Top ? SubRegion(region, 0, 1 - f, 1, 1)
                                                        : SubRegion(region, 0, 0, 1, f);
        }
    }
    const auto p = RectOut(image, paint.drawn);
    Quad(paint.texture, p.data(), uv, paint.color);
}

void SceneRenderer::Frame::DrawRadialFill(const ImagePaint& paint) {
    // A fan from the centre over the swept angle, through every rectangle corner inside it.
    const engine::Image& image = paint.image;
    const float f = image.fillAmount();
    // An empty fill draws nothing. RadialFanOf also needs a sweep other than 0, because its sort
    // goes by the sweep's sign.
    if (f <= 0) return;
    const Rect& drawn = paint.drawn;
    const RadialFan fan = RadialFanOf(image, drawn, f);
    const Uv& region = paint.region;
    const engine::Transform& t = image.transform();
    // Maps a point in the image's units to the texture: the rectangle's lower-left corner gives
    // (u0, v1), its upper-right one (u1, v0). The picture therefore stays in place while the fill
    // uncovers it.
    auto toUv = [&](Vector2 local) {
        const float fx = (local.x - drawn.x) / drawn.width, fy = (local.y - drawn.y) / drawn.height;
        return SDL_FPoint{region.u0 + (region.u1 - region.u0) * fx, region.v1 - (region.v1 - region.v0) * fy};
    };
    std::vector<SDL_FPoint> points{CanvasOut(t.TransformPoint(Vector3(fan.centre)).XY())};
    std::vector<SDL_FPoint> uvs{toUv(fan.centre)};
    for (const float a : fan.angles) {
        const float rad = a * static_cast<float>(std::numbers::pi) / 180;
        const Vector2 dir{std::cos(rad), std::sin(rad)};
        // The distance along the ray to the nearest side. From the centre of a 100 x 50 rectangle
        // at 45 degrees the right side is 70.7 away and the top 35.4, so the ray ends on the top,
        // 25 to the right and 25 up.
        float reach = 1e9f;
        if (dir.x > 1e-6f) reach = std::min(reach, (drawn.xMax() - fan.centre.x) / dir.x);
        // The cosine of 90 degrees comes out as about -4e-8 in float, not 0. Without the threshold
        // a ray going up from a centre on the left side would get a reach of 0 divided by that,
        // and the fan's edge would collapse into the centre.
        if (dir.x < -1e-6f) reach = std::min(reach, (drawn.xMin() - fan.centre.x) / dir.x);
        if (dir.y > 1e-6f) reach = std::min(reach, (drawn.yMax() - fan.centre.y) / dir.y);
        if (dir.y < -1e-6f) reach = std::min(reach, (drawn.yMin() - fan.centre.y) / dir.y);
        const Vector2 edge = fan.centre + dir * std::max(reach, 0.0f);
        points.push_back(CanvasOut(t.TransformPoint(Vector3(edge)).XY()));
        uvs.push_back(toUv(edge));
    }
    Polygon(paint.texture, points, uvs, paint.color);
}

void SceneRenderer::Frame::DrawRawImage(const engine::RawImage& image) {
    const Color color = IsGrey(image.material) ? Greyed(image.DrawColor()) : image.DrawColor();
    if (color.a <= 0) return;
    const Rect rect = image.rectTransform().rect();
    if (!(rect.width > 0 && rect.height > 0)) return;
    const auto p = RectOut(image, rect);
    const CachedTexture* texture = nullptr;
    Uv uv;
    // Without a texture name the rectangle is filled with the plain colour. A named texture that
    // ForFile does not return is replaced by a placeholder of the size shown; uv keeps its
    // defaults then, so the placeholder appears whole.
    if (!image.texture.empty()) {
        texture = owner_.textures_.ForFile(image.texture, ShadeOf(image.material));
        if (texture != nullptr) {
            const Rect u = image.uvRect;
            // uvRect counts from the bottom: {0, 0, 0.5, 0.5} becomes u 0..0.5 and v 0.5..1, the
            // lower-left quarter. A negative width swaps the u bounds, which Quad draws as a
            // mirrored picture.
            uv = {u.x, 1 - (u.y + u.height), u.x + u.width, 1 - u.y};
        } else {
            texture = owner_.textures_.ForPlaceholder(
                image.texture, static_cast<int>(std::fabs(p[1].x - p[0].x)),
                static_cast<int>(std::fabs(p[0].y - p[3].y)), ShadeOf(image.material));
        }
    }
    Quad(texture, p.data(), uv, color);
    ++owner_.stats_.graphics;
}

// Draws each run as one texture at its own pixel size. The next run starts after the metrics'
// advances in canvas units, not after the texture's width, so the places of the runs do not depend
// on how the font size was rounded.
void SceneRenderer::Frame::DrawText(const engine::Text& text) {
    if (owner_.fonts_ == nullptr) return;
    const engine::Text::Layout layout = text.CurrentLayout();
    const Color tint = text.tint();
    const float alpha = engine::CanvasGroup::AlphaOf(text.gameObject());
    const bool grey = IsGrey(text.material);
    const engine::Transform& t = text.transform();
    // Texts are laid out in canvas units; the canvas scale (and for a world canvas the camera's pixels per
    // world unit, so a text keeps its size against the world as the camera zooms) and the output's
    // density give the font's pixels.
    const float scale = std::fabs(t.lossyScale().y) * canvasUnit_ * sy_;
    // Heights are divided by the scale below, so zero, NaN and infinity stop here. A transform
    // scale of 0.01, a camera at 72 pixels per unit and a density of 2 give 1.44, and a run of
    // size 50 asks for 72 pixels.
    if (!(scale > 0) || !std::isfinite(scale)) return;
    const engine::TextMetrics& metrics = engine::TextMetrics::Instance();
    bool drewAny = false;
    for (const auto& line : layout.lines) {
        float x = line.origin.x;
        float tallest = 0;
        // Kept in step with the runs by index, nulls included. The pointers have to stay good
        // while the later runs of the line ask for their textures.
        std::vector<const CachedTexture*> textures;
        for (const auto& run : line.runs) {
            const int px = static_cast<int>(std::lround(run.size * scale));
            textures.push_back(owner_.textures_.ForText(run.text, px, run.bold, run.italic));
            if (textures.back())
                tallest = std::max(tallest, static_cast<float>(textures.back()->height) / scale);
        }
        // A second pass, because placing even the first run needs the tallest picture of the whole
        // line.
        for (std::size_t i = 0; i < line.runs.size(); ++i) {
            const auto& run = line.runs[i];
            float width = 0;
            for (const char32_t c : CodePoints(run.text))
                width += metrics.Advance(c, run.size, run.bold, run.italic);
            if (const CachedTexture* texture = textures[i]) {
                // Runs of different sizes share their lower edge, close to a common baseline.
                const float top = line.origin.y - (tallest - static_cast<float>(texture->height) / scale);
                // At scale 2, pictures 40 and 20 pixels high are 20 and 10 units, so the smaller
                // one starts 10 units lower and both end at the same height. Only this upper-left
                // point goes through the transform; the picture itself is not resized.
                const SDL_FPoint at = CanvasOut(t.TransformPoint(Vector3(x, top, 0)).XY());
                const SDL_FRect dst{at.x, at.y, static_cast<float>(texture->width),
                                    static_cast<float>(texture->height)};
                Color c = run.color * tint;
                c.a *= alpha;
                // Greying comes last so that it takes in the run's colour and the tint together.
                if (grey) c = Greyed(c);
                const SDL_Color s = ToSdl(c);
                if (s.a > 0) {
                    SDL_SetTextureColorMod(texture->texture, s.r, s.g, s.b);
                    SDL_SetTextureAlphaMod(texture->texture, s.a);
                    SDL_RenderCopyF(r_, texture->texture, nullptr, &dst);
                    drewAny = true;
                }
            }
            // x moves on even when the run had no texture, so the runs after it keep their place.
            x += width;
        }
    }
    // A text counts once however many runs it has, and not at all when none of them could be seen.
    if (drewAny) ++owner_.stats_.texts;
}

// ---- SceneRenderer ----------------------------------------------------------------------------

engine::SpritePtr SceneRenderer::SkeletonArt(const engine::SkeletonAnimation& skeleton) {
    const engine::SkeletonDataPtr& data = skeleton.skeleton().data();
    // Without data there is no name to look up. Otherwise frames of the current animation are
    // tried first, then a still picture; a null result sends DrawSkeleton to its placeholder.
    if (!data) return nullptr;
    engine::SpriteLibrary& library = engine::SpriteLibrary::Current();
    const engine::ArtTable& art = library.Art();
    std::string base = "Skeletons/" + data->name;
    if (!skeleton.skeleton().skinName().empty()) base += "/" + skeleton.skeleton().skinName();
    if (const auto entry = skeleton.animationState().GetCurrent(0)) {
        const std::string stem = base + "/" + entry->animationName() + "_";
        auto [count, added] = frameCounts_.try_emplace(stem, 0);
        // The frames of a stem are counted once and the count is remembered, even when it is 0, so
        // the art table is not searched on each draw. Numbers must run from 0 without a gap: with
        // 0, 1 and 3 present the count is 2.
        if (added) {
            while (count->second < kMaxFrames && art.Find(stem + std::to_string(count->second) + ".png"))
                ++count->second;
        }
        if (const int frames = count->second; frames > 0) {
            const double duration = entry->duration() > 0 ? entry->duration() : 1;
            // Time 2.5 in an animation 2 long wraps to 0.5, a phase of 0.25, which out of 8 frames
            // is frame 2. A duration of 0 or less was replaced by 1 above to keep the division
            // valid.
            const double phase = std::fmod(std::max(0.0, entry->animationTime()), duration) / duration;
            const int frame = std::clamp(static_cast<int>(phase * frames), 0, frames - 1);
            return library.Load(stem + std::to_string(frame) + ".png");
        }
    }
    return art.Find(base + ".png") ? library.Load(base + ".png") : nullptr;
}

std::string SceneRenderer::DefaultContentDir() {
    const auto root = engine::Resources::ContentRoot();
    return root ? root->string() : std::string();
}

// softwareTarget, when given, must be the surface the renderer draws into: Quad copies straight
// into it at the renderer's output coordinates. The renderer, the fonts and the target are kept as
// pointers and must stay alive for as long as Draw is called.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontLibrary* fonts, std::string contentDir,
                             SDL_Surface* softwareTarget)
    : renderer_(renderer)
    , fonts_(fonts)
    , target_(softwareTarget)
    , textures_(renderer, fonts, std::move(contentDir), softwareTarget != nullptr) {}

// Clears once, draws the world camera by camera and puts the screen canvases on top; the order of
// the calls is the order of the layers. Without a camera the background is black and the canvases
// are still drawn. The counters start from zero, so they describe this frame alone.
void SceneRenderer::Draw() {
    stats_ = {};
    Frame frame(*this);
    std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    // Lowest depth first; cameras of equal depth keep the order allCameras gave them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
    // The deepest camera clears to its background; the ones above draw over it.
    frame.Clear(cameras.empty() ? Color::black() : cameras.front()->backgroundColor);
    if (!cameras.empty()) frame.Gather();
    for (const engine::Camera* camera : cameras) {
        frame.DrawWorld(*camera);
        ++stats_.cameras;
    }
    frame.DrawCanvases();
    // Comes last, when no texture pointer taken during this frame is in use any more.
    textures_.EndFrame();
}

} // namespace game

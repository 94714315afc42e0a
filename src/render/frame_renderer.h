#pragma once
// Draws one frame from its draw list (draw_list.h): the shapes seen by the drawing camera under
// one directional light, the 3D texts as billboards, then the canvases' objects.

#include "render/gl.h"

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ui.h"
#include "render/draw_list.h"
#include "render/frame_plan.h"
#include "render/gl_program.h"
#include "render/label_placement.h"
#include "render/particle_field.h"
#include "render/text_cache.h"

namespace ju {
class Engine;
class Object;
class InputField;
class ShapeRenderer;
class Camera;
}  // namespace ju

namespace ju::render {

/// Sprite names the painter knows, and the shape each becomes.
int spriteShape(const std::string& sprite, bool onButton);

class FrameRenderer {
public:
    FrameRenderer() = default;
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;
    ~FrameRenderer();

    /// compiles the shaders and builds the meshes in the current context; false with `error`
    bool init(GlslDialect dialect, const std::string& fontFile, std::string* error);
    /// draws everything into the bound framebuffer of the given size (pixels)
    void draw(Engine& engine, const CanvasFit& fit, const EditState& edit);
    /// The same from a list gathered this frame (gatherDrawList) for the framebuffer it was
    /// gathered for. Given where it differs from the frame drawn before (changedArea), the frame
    /// is kept in a picture of its own and only that area is drawn again, then the whole picture
    /// copied. When the bound framebuffer itself keeps what was drawn into it last
    /// (`targetKeeps`: a window presented by copying, not swapping), the changed area is drawn
    /// again right there. The engine is read only for a shaded world's picture, once.
    void draw(Engine& engine, const DrawList& list, const PixelRect* changed = nullptr, bool targetKeeps = false);

    /// the camera object that drew the last frame, or nullptr
    const Object* lastCamera() const { return m_lastCamera; }
    /// shapes drawn in the last frame
    int lastShapeCount() const { return m_lastShapes; }
    /// triangles the last frame's 3D draws put down (the held world's picture counts as none)
    int64_t lastTriangleCount() const { return m_lastTriangles; }
    /// whether the last frame drew only the area where it differed from the one before
    bool lastDrawnInPart() const { return m_lastInPart; }
    /// the area the last frame drew again, when it drew only that (pixels from the bottom-left)
    const PixelClip& lastDrawnArea() const { return m_lastArea; }

private:
    /// one drawn copy of a mesh: what the scene shader reads per copy
    struct Instance {
        Mat4 model;
        Vec4 color;
        float flash;       ///< 0..1 toward white
        glm::mat3 normal;  ///< turns the mesh's normals: the inverse transpose of the model's rotation and scale
    };
    struct Mesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ebo = 0;     ///< the triangles' corners as indices into the distinct vertices
        GLsizei count = 0;  ///< indices
        /// this frame's opaque copies, drawn together once every opaque shape is gathered
        mutable std::vector<Instance> opaque;
        GLsizei triangles() const { return count / 3; }
    };
    /// What the scene's draws of a run of copies do besides depth testing.
    enum class Pass {
        Opaque,      ///< writing depth
        SeeThrough,  ///< not writing depth, farthest first
        Specks,      ///< particles: unlit, not writing depth
    };
    /// consecutive copies of one mesh in the frame's instance list, drawn by one call
    struct Batch {
        const Mesh* mesh;
        size_t first;
        GLsizei count;
        Pass pass;
    };
    Mesh makeMesh(const std::vector<float>& interleaved);
    /// the world: the clear, the opaque shapes, the sky where it shows, the see-through shapes,
    /// the specks and the 3D texts; nothing under the `panels`
    void drawScene(const DrawList& list, const std::vector<SolidPanel>& panels);
    /// the world's picture behind a shade: kept from the frame the shade came, gathered and drawn
    /// when missing
    void drawHeldWorld(Engine& engine, const DrawList& list);
    /// the panels' rectangles written into the depth buffer in front of everything
    void maskPanels(const std::vector<SolidPanel>& panels);
    /// the sky behind the opaque shapes, where they and the panels left the depth clear
    void drawSky();
    /// a copy of the mesh for the shape being gathered: opaque ones wait in their mesh's list
    void addMesh(const Mesh& mesh, const Mat4& model, const Vec4& color, float flash);
    /// a copy at the end of the frame's draws, joining the last batch when it is the same mesh
    void appendInstance(const Mesh& mesh, const Instance& instance);
    /// uploads the gathered copies and draws them, batch by batch, in order, with the sky after
    /// the opaque ones
    void drawBatches();
    void drawShape(const ShapeDraw& shape);
    /// whether a shape of that size is drawn from the grid meshes this frame
    bool bent(const Vec3& size) const;
    /// the box mesh for a copy of that model matrix while the world bends: cut along one side
    const Mesh& boxMesh(const Mat4& model) const;
    /// the disc mesh with as few sides as keep its rim within a pixel of round at that distance
    const Mesh& discMesh(const Mat4& model) const;
    /// the sphere mesh with as few rings and sides as keep its outline within a pixel of round
    const Mesh& sphereMesh(const Mat4& model) const;
    /// of meshes with those sides (finest first), the coarsest that stays within a pixel of
    /// round for a shape of that radius (units) and model matrix
    size_t roundDetail(const Mat4& model, float radius, const int* sides, size_t levels) const;
    /// the particles' specks at the end of the frame's draws
    void addSpecks(const std::vector<Particle>& specks);
    /// clips what follows to the rectangle, or clips nothing when it is off
    void clip(const PixelClip& clip);
    void drawCanvases(const DrawList& list);
    /// one line on a red strip across the top of the canvas, over everything
    void drawNotice(const CanvasFit& fit, const std::string& line);
    /// one canvas object's own drawing (what it holds follows it in the list)
    void drawUiObject(const UiDraw& item);
    void quad(const CanvasFit& fit, const UiBox& box, const Vec4& color, int shape);
    void quadPixels(float x, float y, float w, float h, const Vec4& color, int shape, GLuint texture = 0);
    /// a line too long for its box at the smallest readable size, broken between words
    void wrappedText(const CanvasFit& fit, const UiBox& box, const std::string& s, int px, const Vec4& color);
    void text(const CanvasFit& fit, const UiBox& box, const std::string& s, float fontSize, const Vec4& color,
              bool left);

    /// The canvas shader built for one shape: the shape is a constant in it, so a quad runs only
    /// its own shape's code (a software rasteriser pays for every branch of the general one).
    struct UiProgram {
        GlProgram program;
        GLint rect = -1, viewport = -1, color = -1, color2 = -1, shape = -1, size = -1, depth = -1;
        Vec2 viewportSet{-1.0f};  ///< the u_viewport it was last given
    };
    /// the program for that shape, made current with this frame's viewport
    UiProgram& useUi(int shape);

    GlProgram m_scene;
    /// one canvas program a shape, and last the general one (the shape a uniform) for any other
    std::vector<UiProgram> m_uiPrograms;
    const UiProgram* m_uiCurrent = nullptr;  ///< nullptr once another program was made current
    Mesh m_box, m_cylinder, m_plane;
    /// the sphere with fewer rings and sides the farther it is
    Mesh m_spheres[4];
    /// the disc with fewer sides the farther it is: k_discSides of them
    Mesh m_discs[4];
    /// the box cut into cells along one of its axes (x, y, z), and the plane into a grid, for long
    /// shapes while the world bends
    Mesh m_longBoxes[3], m_gridPlane;
    /// a picture drawn off screen, with its depth
    struct Offscreen {
        GLuint framebuffer = 0, colour = 0, depth = 0;
        int width = 0, height = 0;
        bool valid = false;  ///< holds what it was drawn for
        /// made or resized for a framebuffer of that size, and bound; false (nothing bound) when
        /// the driver cannot draw into it
        bool bind(int width, int height);
        void release();
    };
    /// the frame's own drawing, into whatever framebuffer is bound
    void drawFrame(Engine& engine, const DrawList& list);
    /// the world's picture while a shade holds it still
    Offscreen m_held;
    /// the last frame, while frames differ only in parts of it
    Offscreen m_kept;
    /// what every clip is cut to: the area drawn again into the kept frame, when on
    PixelClip m_area;
    FramePlan m_plan;  ///< for draws that bring no list of their own
    DrawList m_list;
    DrawList m_heldList;  ///< the shaded world, gathered to take its picture
    int64_t m_lastTriangles = 0;
    bool m_lastInPart = false;
    PixelClip m_lastArea;
    /// the size of the frame the bound framebuffer holds when it keeps its frames (0: none)
    int m_targetWidth = 0, m_targetHeight = 0;
    float m_focal = 1.0f;                  ///< pixels per unit at a distance of one unit, this frame
    Vec3 m_skyTop{0.0f}, m_skyHaze{0.0f};  ///< the sky's colours this frame
    float m_curve = 0.0f;                  ///< the world's bend this frame (1/units)
    Vec3 m_eye{0.0f};
    Vec2 m_ahead{0.0f, 1.0f};
    GLuint m_quadVao = 0;
    GLuint m_quadVbo = 0;
    TextCache m_text;
    Mat4 m_viewProjection{1.0f};
    Vec2 m_viewport{k_canvasSize};
    const Object* m_lastCamera = nullptr;
    int m_lastShapes = 0;
    float m_blink = 0.0f;  ///< the blinking shapes' flash this frame, 0..1
    /// the frame's drawn copies in draw order, and the runs they are drawn in
    std::vector<Instance> m_instances;
    std::vector<Batch> m_batches;
    Pass m_pass = Pass::Opaque;  ///< the pass the shapes being gathered belong to
    GLuint m_instanceVbo = 0;
    PixelClip m_clip;
    // uniform locations
    GLint m_uViewProjection = -1, m_uToLight = -1, m_uUnlit = -1;
    GLint m_uCurve = -1, m_uEye = -1, m_uAhead = -1, m_uFog = -1;
};

}  // namespace ju::render

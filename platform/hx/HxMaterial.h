#pragma once

#include "HxColor3.h"
#include "HxExport.h"
#include "HxMaterialVisibilityOptions.h"

#include <boost/shared_ptr.hpp>

class HxTexture;

// How a display shape is drawn: face colours and lighting, line and point colours and sizes,
// transparency, an optional texture and an optional override of the scene's visibility options.
// The plain settings are public members (some callers write them directly); the setters are the
// same stores. A copy is independent of its source, except that both share the texture image.
class HX_EXPORT HxMaterial
{
public:
    enum TextureMode
    {
        TextureReplace = 1,  // the texture's colour alone
        TextureModulate = 2, // the material's colour times the texture's colour
    };

    HxMaterial();
    explicit HxMaterial(const HxColor3& diffuse);
    // transparency is the opacity: 1 opaque, 0 invisible (clamped to [0, 1]).
    HxMaterial(const HxColor3& diffuse, const HxColor3& specular, float shininess, float transparency,
               const HxColor3& edgeColor, const HxColor3& pointColor, float meshEdgeColorReduction,
               float lineWidth, float pointSize, int drawMode);
    HxMaterial(const HxMaterial& other) = default;
    HxMaterial& operator=(const HxMaterial& other) = default;
    ~HxMaterial();

    void setDiffuse(const HxColor3& color) { diffuse = color; }
    void setEdgeColor(const HxColor3& color) { edgeColor = color; }
    void setPointColor(const HxColor3& color) { pointColor = color; }
    void setLineWidth(float width) { lineWidth = width; }
    void setBackFaceReduction(float factor) { backFaceReduction = factor; }
    void setMeshEdgeColorReduction(float factor) { meshEdgeColorReduction = factor; }
    // Opacity, clamped to [0, 1]; NaN gives 1.
    void setTransparency(float opacity);
    void setTransparencyOnlyOnFaces(bool onlyOnFaces) { transparencyOnlyOnFaces = onlyOnFaces; }

    // Shared, not copied; an empty pointer removes the texture.
    void setTexture(const boost::shared_ptr<HxTexture>& texture) { m_texture = texture; }
    const boost::shared_ptr<HxTexture>& texture() const { return m_texture; }
    void setTextureMode(int mode) { m_textureMode = mode; }
    int textureMode() const { return m_textureMode; }
    void setTextureOnlyOnFaces(bool onlyOnFaces) { m_textureOnlyOnFaces = onlyOnFaces; }
    bool textureOnlyOnFaces() const { return m_textureOnlyOnFaces; }

    // The material's own visibility options, used instead of the scene's; an empty pointer removes them.
    void setVisibilityOptionsOverride(const boost::shared_ptr<HxMaterialVisibilityOptions>& options)
    {
        m_visibilityOverride.options = options;
    }
    bool hasVisibilityOptionsOverride() const { return static_cast<bool>(m_visibilityOverride.options); }
    const boost::shared_ptr<HxMaterialVisibilityOptions>& visibilityOptionsOverride() const
    {
        return m_visibilityOverride.options;
    }

    HxColor3 diffuse;
    HxColor3 specular;
    float shininess;
    float transparency;
    HxColor3 edgeColor;
    HxColor3 pointColor;
    // Mesh edges are drawn in the diffuse colour times this factor.
    float meshEdgeColorReduction;
    float lineWidth;
    float pointSize;
    // Drawing setting handed to the rendering pipeline with the material; 0 is the plain drawing.
    int drawMode;
    // Back faces are drawn in the front colour times this factor.
    float backFaceReduction = 1.0f;
    // Transparency applies to faces only; lines and points stay opaque.
    bool transparencyOnlyOnFaces = false;
    // Faces drawn in their plain colour, without lighting.
    bool unlit = false;
    // Per-vertex colour switches: triangles (faces) and lines (edges, mesh edges) take their colour
    // from their vertices' normal triple (r, g, b) instead of the material's colour.
    bool faceColorsFromNormals = false;
    bool lineColorsFromNormals = false;

private:
    // Holds the override so that a copied material gets options of its own: changing them on one
    // material never changes the other.
    struct HX_EXPORT ClonedOnCopy
    {
        ClonedOnCopy() = default;
        ClonedOnCopy(const ClonedOnCopy& other);
        ClonedOnCopy& operator=(const ClonedOnCopy& other);
        boost::shared_ptr<HxMaterialVisibilityOptions> options;
    };

    boost::shared_ptr<HxTexture> m_texture;
    int m_textureMode = TextureModulate;
    bool m_textureOnlyOnFaces = true;
    ClonedOnCopy m_visibilityOverride;
};

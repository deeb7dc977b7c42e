#pragma once
#include <epoxy/gl.h>

#include <string>
#include <utility>

namespace zb::desktop {

// Compiles and links a vertex + fragment program; throws std::runtime_error with the driver's log.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource);

// A rectangle of a target's pixels, from its bottom-left corner as GL counts them.
struct PixelRect {
    GLint x = 0, y = 0;
    GLsizei width = 0, height = 0;
};

// Owns one GL name and deletes it with the matching call.
template <void (*Delete)(GLuint)>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint n) : name_(n) {}
    GlName(GlName&& o) noexcept : name_(o.name_) { o.name_ = 0; }
    GlName& operator=(GlName&& o) noexcept {
        std::swap(name_, o.name_);
        return *this;
    }
    ~GlName() {
        if (name_) Delete(name_);
    }
    GLuint get() const { return name_; }
    operator GLuint() const { return name_; }

private:
    GLuint name_ = 0;
};

void deleteBuffer(GLuint n);
void deleteVertexArray(GLuint n);
void deleteTexture(GLuint n);
void deleteProgram(GLuint n);
void deleteQuery(GLuint n);
using Buffer = GlName<deleteBuffer>;
using VertexArray = GlName<deleteVertexArray>;
using TextureName = GlName<deleteTexture>;
using Program = GlName<deleteProgram>;
using Query = GlName<deleteQuery>;

Buffer makeBuffer();
VertexArray makeVertexArray();
TextureName makeTexture();
Query makeQuery();

}  // namespace zb::desktop

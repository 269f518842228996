/*
 * Compiles a vertex and a fragment shader, links them into a program and looks up its uniforms.
 * Build sends both sources through Compile, and a failure at any stage puts the program's name and
 * the driver's log into the error text. A GL context must be current for the calls here, the
 * destructor included.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>
#include <vector>

namespace vh::engine
{

namespace
{
unsigned Compile(GLenum type, const std::string& source, std::string& error)
{
    const unsigned shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed character, so that an absent log reads as an empty string.
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

GlProgram::~GlProgram()
{
    if (m_Program)
        glDeleteProgram(m_Program);
}

bool GlProgram::IsEs() { return !epoxy_is_desktop_gl(); }

bool GlProgram::Build(const std::string& name, const std::string& vertex, const std::string& fragment,
                      const std::string& defines, std::string& error)
{
    // GLSL wants the version line first, so the defines come after it.
    const std::string header =
        IsEs() ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n" : "#version 330 core\n";
    const unsigned vs = Compile(GL_VERTEX_SHADER, header + defines + "\n" + vertex, error);
    if (!vs)
    {
        // Compile has named the stage already; the message starts, for example, with "lit: vertex
        // shader: ".
        error = name + ": " + error;
        return false;
    }
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, header + defines + "\n" + fragment, error);
    if (!fs)
    {
        glDeleteShader(vs);
        error = name + ": " + error;
        return false;
    }
    m_Program = glCreateProgram();
    glAttachShader(m_Program, vs);
    glAttachShader(m_Program, fs);
    glLinkProgram(m_Program);
    // GL keeps attached shaders alive until the program itself goes, so our names for them can be
    // given up now.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetProgramInfoLog(m_Program, sizeof log, nullptr, log);
        error = name + ": link: " + log;
        glDeleteProgram(m_Program);
        // Zero keeps the destructor from deleting the name again.
        m_Program = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const { glUseProgram(m_Program); }

int GlProgram::Uniform(const char* name)
{
    auto it = m_Uniforms.find(name);
    if (it != m_Uniforms.end())
        return it->second;
    // An absent uniform's -1 is stored too, so GL is asked once per name.
    const int location = glGetUniformLocation(m_Program, name);
    m_Uniforms.emplace(name, location);
    return location;
}

} // namespace vh::engine

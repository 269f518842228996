#pragma once

#include <string>
#include <unordered_map>

namespace vh::engine
{

// A linked vertex + fragment shader pair. Sources are written once for both OpenGL 3.3 core and OpenGL ES
// 3.0: the version line and the precision statements are put in front here.
class GlProgram
{
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // `defines` are lines such as "#define SHADOWS 1". False (and `error` set) when it doesn't compile.
    bool Build(const std::string& name, const std::string& vertex, const std::string& fragment,
               const std::string& defines, std::string& error);
    void Use() const;
    unsigned Id() const { return m_Program; }
    // -1 when the uniform is absent (or optimised away).
    int Uniform(const char* name);

    static bool IsEs();

private:
    unsigned m_Program = 0;
    std::unordered_map<std::string, int> m_Uniforms;
};

} // namespace vh::engine

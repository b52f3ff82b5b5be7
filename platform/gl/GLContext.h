#pragma once
// The application's one OpenGL ES 1.1 context, made through EGL on Mesa's surfaceless platform so
// that no display server is needed. GL work happens on the main thread with this context current;
// drawing goes into framebuffer objects (GLTextureTarget, GLDrawable). A context may be made and
// filled on a worker thread, released there, and then made current on the main thread: it is
// current on one thread at a time.
#include <QString>
#include <QStringList>
#include <memory>

#include <GLES/gl.h>
#include <GLES/glext.h>

class GLContext {
public:
    // The framebuffer-object entry points are extensions, reached through eglGetProcAddress.
    struct Functions {
        PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
        PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
        PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
        PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus = nullptr;
        PFNGLFRAMEBUFFERTEXTURE2DOESPROC framebufferTexture2D = nullptr;
        PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;
        PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
        PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
        PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
        PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;
    };

    // What the ink engine needs beyond core ES 1.1.
    static QStringList defaultExtensions();

    // Makes a context and makes it current on the calling thread, or returns nothing with the
    // reason in *error (no EGL, no surfaceless platform, no ES 1.1 context, a missing extension).
    // On another thread, after prepareForOtherThreads().
    static std::unique_ptr<GLContext> create(
        QString* error = nullptr, const QStringList& requiredExtensions = defaultExtensions());
    // Main thread, before a context is made on another thread: sets what the driver reads from
    // the environment when the display opens (later, with threads running, that is not safe).
    static void prepareForOtherThreads();
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    bool makeCurrent();
    // Lets go of the context on this thread (where it is current), for another thread to take.
    void release();
    bool isCurrent() const;
    // The context that is current on this thread, if it is one of ours.
    static GLContext* current();

    const Functions& functions() const { return m_functions; }
    QString renderer() const { return m_renderer; }
    bool hasExtension(const QString& name) const { return m_extensions.contains(name); }

    // Logs GL errors raised since the last check, with `where`; returns true when there were none.
    static bool checkError(const char* where);

private:
    friend class TestAccess;
    // Contexts made so far in the process.
    static int contextsMade();

    GLContext() = default;

    void* m_display = nullptr;
    void* m_context = nullptr;
    Functions m_functions;
    QString m_renderer;
    QStringList m_extensions;
};

#include "platform/gl/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>
#include <atomic>
#include <mutex>

namespace {

// One EGL display for the process, initialised once and kept: contexts come and go with the
// writing surface, the display does not. Opening it loads the driver, most of the cost of the
// first context; whichever thread makes a context first opens it, the others wait.
struct SharedDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    QString error;
};

SharedDisplay g_shared;
std::once_flag g_sharedOnce;

// Ink is drawn and read back a few stamps at a time, point after point. Mesa's software rasteriser
// hands every such flush to its worker threads and waits for them, which costs far more than the
// drawing; rasterising on the calling thread keeps a point well under a millisecond. Only read by
// llvmpipe when the display opens, and only when the user has not chosen otherwise. Main thread,
// before any thread opens the display (the environment is not guarded against readers).
void rasteriseOnTheCallingThread()
{
    if (qEnvironmentVariableIsEmpty("LP_NUM_THREADS"))
        qputenv("LP_NUM_THREADS", "0");
}

void openSharedDisplay()
{
    SharedDisplay& shared = g_shared;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    const QString extensions = QString::fromLatin1(clientExtensions ? clientExtensions : "");
    if (!extensions.split(' ').contains("EGL_MESA_platform_surfaceless")) {
        shared.error = "EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless is missing; "
                       "is Mesa's libegl-mesa0 installed?)";
        return;
    }
    auto getPlatformDisplay
        = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        shared.error = "EGL has no eglGetPlatformDisplayEXT";
        return;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        shared.error
            = QString("EGL cannot open the surfaceless display (error 0x%1)").arg(eglGetError(), 0, 16);
        return;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        shared.error
            = QString("EGL cannot initialise the surfaceless display (error 0x%1)").arg(eglGetError(), 0, 16);
        return;
    }
    shared.display = display;
}

SharedDisplay& sharedDisplay()
{
    std::call_once(g_sharedOnce, openSharedDisplay);
    return g_shared;
}

// Per thread, as EGL's own current context is.
thread_local GLContext* g_current = nullptr;
std::atomic<int> g_contextsMade { 0 };

bool onMainThread()
{
    const auto* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

template <class F> bool resolve(F& target, const char* name)
{
    target = reinterpret_cast<F>(eglGetProcAddress(name));
    return target != nullptr;
}

} // namespace

QStringList GLContext::defaultExtensions()
{
    return { "GL_OES_framebuffer_object", "GL_OES_point_sprite", "GL_OES_texture_npot", "GL_OES_rgb8_rgba8" };
}

std::unique_ptr<GLContext> GLContext::create(QString* error, const QStringList& requiredExtensions)
{
    auto fail = [&](const QString& why) -> std::unique_ptr<GLContext> {
        qWarning("GL: no OpenGL ES 1.1 context: %s", qPrintable(why));
        if (error)
            *error = why;
        return nullptr;
    };
    prepareForOtherThreads();
    SharedDisplay& shared = sharedDisplay();
    if (shared.display == EGL_NO_DISPLAY)
        return fail(shared.error);
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return fail("EGL does not offer OpenGL ES");

    // Surfaceless rendering needs no config; fall back to one when configless contexts are absent.
    EGLConfig config = EGL_NO_CONFIG_KHR;
    const QString displayExtensions = QString::fromLatin1(eglQueryString(shared.display, EGL_EXTENSIONS));
    if (!displayExtensions.split(' ').contains("EGL_KHR_no_config_context")
        && !displayExtensions.split(' ').contains("EGL_MESA_configless_context")) {
        const EGLint attributes[] = { EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_NONE };
        EGLint count = 0;
        if (!eglChooseConfig(shared.display, attributes, &config, 1, &count) || count < 1)
            return fail("EGL has no configuration for OpenGL ES 1.1");
    }
    const EGLint contextAttributes[] = { EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE };
    EGLContext context = eglCreateContext(shared.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        return fail(
            QString("EGL cannot create an OpenGL ES 1.1 context (error 0x%1)").arg(eglGetError(), 0, 16));

    ++g_contextsMade;
    std::unique_ptr<GLContext> result(new GLContext);
    result->m_display = shared.display;
    result->m_context = context;
    if (!result->makeCurrent())
        return fail(QString("EGL cannot make the context current without a surface (error 0x%1)")
                        .arg(eglGetError(), 0, 16));

    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    result->m_extensions = QString::fromLatin1(extensions ? extensions : "").split(' ', Qt::SkipEmptyParts);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    result->m_renderer = QString::fromLatin1(renderer ? renderer : "");
    QStringList missing;
    for (const QString& name : requiredExtensions) {
        if (!result->m_extensions.contains(name))
            missing << name;
    }
    if (!missing.isEmpty())
        return fail(QString("the GL renderer \"%1\" lacks %2").arg(result->m_renderer, missing.join(", ")));

    Functions& f = result->m_functions;
    const bool resolved = resolve(f.genFramebuffers, "glGenFramebuffersOES")
        && resolve(f.deleteFramebuffers, "glDeleteFramebuffersOES")
        && resolve(f.bindFramebuffer, "glBindFramebufferOES")
        && resolve(f.checkFramebufferStatus, "glCheckFramebufferStatusOES")
        && resolve(f.framebufferTexture2D, "glFramebufferTexture2DOES")
        && resolve(f.framebufferRenderbuffer, "glFramebufferRenderbufferOES")
        && resolve(f.genRenderbuffers, "glGenRenderbuffersOES")
        && resolve(f.deleteRenderbuffers, "glDeleteRenderbuffersOES")
        && resolve(f.bindRenderbuffer, "glBindRenderbufferOES")
        && resolve(f.renderbufferStorage, "glRenderbufferStorageOES");
    if (!resolved)
        return fail("the framebuffer-object functions cannot be resolved");
    return result;
}

void GLContext::prepareForOtherThreads()
{
    if (onMainThread())
        rasteriseOnTheCallingThread();
}

int GLContext::contextsMade()
{
    return g_contextsMade.load();
}

GLContext::~GLContext()
{
    release();
    if (m_context)
        eglDestroyContext(static_cast<EGLDisplay>(m_display), static_cast<EGLContext>(m_context));
}

bool GLContext::makeCurrent()
{
    if (g_current == this && eglGetCurrentContext() == m_context)
        return true;
    if (!eglMakeCurrent(static_cast<EGLDisplay>(m_display), EGL_NO_SURFACE, EGL_NO_SURFACE,
            static_cast<EGLContext>(m_context)))
        return false;
    g_current = this;
    return true;
}

void GLContext::release()
{
    if (g_current != this)
        return;
    eglMakeCurrent(static_cast<EGLDisplay>(m_display), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    g_current = nullptr;
}

bool GLContext::isCurrent() const
{
    return g_current == this && eglGetCurrentContext() == m_context;
}

GLContext* GLContext::current()
{
    return g_current && g_current->isCurrent() ? g_current : nullptr;
}

bool GLContext::checkError(const char* where)
{
    bool clean = true;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        qWarning("GL error 0x%x in %s", e, where);
        clean = false;
    }
    return clean;
}

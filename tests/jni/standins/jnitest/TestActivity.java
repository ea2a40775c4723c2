package jnitest;

import org.libsdl.app.SDLActivity;

/** The activity of the JNI tests: made with the package name the test wants. */
public final class TestActivity extends SDLActivity {
    public TestActivity(String packageName) {
        super(packageName);
    }
}

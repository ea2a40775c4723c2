package org.libsdl.app;

import android.app.Activity;
import android.content.Context;
import android.os.Bundle;

public class SDLActivity extends Activity {
    protected static SDLActivity mSingleton;

    public SDLActivity() {
        mSingleton = this;
    }

    protected SDLActivity(String packageName) {
        super(packageName);
        mSingleton = this;
    }

    public static Context getContext() {
        return mSingleton;
    }

    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    protected String getMainFunction() {
        return "SDL_main";
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
    }
}

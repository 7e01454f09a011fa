// Placeholder translation unit for a library folder whose sources have not been written yet.
